// Package localMessage publishes messages into a local store (see package localstore), from
// which the local message receiver delivers them.
package localMessage

import (
	"fmt"

	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/message/localstore"
)

// Publisher saves published messages in its store.
type Publisher struct {
	store localstore.Store
}

var _ application.MessagePublisher = (*Publisher)(nil)

// NewLocalMessagePublisher is NewPublisher as the application.MessagePublisher generated
// factories return.
func NewLocalMessagePublisher(storeType string, storeOptions map[string]interface{}) (application.MessagePublisher, error) {
	p, err := NewPublisher(storeType, storeOptions)
	if err != nil {
		return nil, err
	}
	return p, nil
}

// NewPublisher returns a publisher on the store that storeType and storeOptions name
// (localstore.Open); a memory store must be the *MemoryStore the receiver is given too.
func NewPublisher(storeType string, storeOptions map[string]interface{}) (*Publisher, error) {
	store, err := localstore.Open(storeType, storeOptions)
	if err != nil {
		return nil, fmt.Errorf("local message publisher: %w", err)
	}
	return &Publisher{store: store}, nil
}

// PublishMessages saves the messages, giving each without an Id a new one; an Id the store
// keeps already is refused (localstore.ErrDuplicateMessage). The options are not used.
func (p *Publisher) PublishMessages(messages []*application.Message, option map[string]interface{}) error {
	if err := p.store.Save(messages); err != nil {
		return fmt.Errorf("local message publisher: %w", err)
	}
	return nil
}
