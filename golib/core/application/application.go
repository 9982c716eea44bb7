// Package application holds what application services build on: the transaction context they
// run in, the messages they publish and receive, and the coded errors they return.
package application

import "context"

// TransactionContext is the unit of work an application service runs its repositories in.
// A service starts it, commits it on success and defers a rollback, so RollbackTransaction
// after a commit must be harmless.
type TransactionContext interface {
	StartTransaction() error
	CommitTransaction() error
	RollbackTransaction() error
}

// Message is one message between services. MessageType selects the handler that receives it;
// Topic is where a broker carries it; Value is its payload, usually JSON. Key, when set, is the
// partition key a broker keeps the order by, usually the id of the aggregate the message is
// about; the publisher chooses one when it is empty.
//
// Id is the message's idempotency key: delivery is at least once, so a handler may see a
// message again (after a crash, a failed commit or a retry) and must let a second delivery of
// the same Id change nothing, e.g. by recording handled ids in the transaction of its work.
type Message struct {
	Id          int64
	MessageType string
	Topic       string
	Value       string
	Key         string
}

// MessagePublisher sends messages. The options are publisher-specific and may be nil.
type MessagePublisher interface {
	PublishMessages(messages []*Message, option map[string]interface{}) error
}

// MessageHandler processes one received message. It returns nil only when the message's work
// is done: an error (or a panic) leaves the message undelivered, to be tried again a bounded
// number of times and then recorded as a dead letter. Since a message may come more than once,
// a handler must be idempotent, keyed by Message.Id.
type MessageHandler func(message *Message) error

// MessageReceiver delivers messages to the handlers registered for their type.
type MessageReceiver interface {
	RegisterMessageHandler(messageType string, handler MessageHandler) error
	StartReceive() error
}

// ContextTransactionContext is a TransactionContext that binds its transaction to a context:
// the transaction's statements carry the context's deadline (and, as far as the database
// library goes, its cancellation) to the database. The transaction contexts of transaction/pg
// and transaction/beego are ones.
type ContextTransactionContext interface {
	TransactionContext
	StartTransactionContext(ctx context.Context) error
}

// StartTransaction starts tc's transaction bound to ctx when tc takes a context
// (ContextTransactionContext), and as tc.StartTransaction() otherwise.
func StartTransaction(ctx context.Context, tc TransactionContext) error {
	if c, ok := tc.(ContextTransactionContext); ok && ctx != nil {
		return c.StartTransactionContext(ctx)
	}
	return tc.StartTransaction()
}
