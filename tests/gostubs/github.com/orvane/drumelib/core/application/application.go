package application

type TransactionContext interface {
	StartTransaction() error
	CommitTransaction() error
	RollbackTransaction() error
}

type Message struct {
	Id          int64
	MessageType string
	Topic       string
	Value       string
}

type MessagePublisher interface {
	PublishMessages(messages []*Message, option map[string]interface{}) error
}

type MessageHandler func(message *Message) error

type MessageReceiver interface {
	RegisterMessageHandler(messageType string, handler MessageHandler) error
	StartReceive() error
}
