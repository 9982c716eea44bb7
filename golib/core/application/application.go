// Package application holds what application services build on: the transaction context they
// run in, the messages they publish and receive, and the coded errors they return.
package application

// TransactionContext is the unit of work an application service runs its repositories in.
// A service starts it, commits it on success and defers a rollback, so RollbackTransaction
// after a commit must be harmless.
type TransactionContext interface {
	StartTransaction() error
	CommitTransaction() error
	RollbackTransaction() error
}

// Message is one message between services. MessageType selects the handler that receives it;
// Topic is where a broker carries it; Value is its payload, usually JSON.
type Message struct {
	Id          int64
	MessageType string
	Topic       string
	Value       string
}

// MessagePublisher sends messages. The options are publisher-specific and may be nil.
type MessagePublisher interface {
	PublishMessages(messages []*Message, option map[string]interface{}) error
}

// MessageHandler processes one received message; an error leaves the message undelivered.
type MessageHandler func(message *Message) error

// MessageReceiver delivers messages to the handlers registered for their type.
type MessageReceiver interface {
	RegisterMessageHandler(messageType string, handler MessageHandler) error
	StartReceive() error
}
