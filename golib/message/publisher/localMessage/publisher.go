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

// NewLocalMessagePublisher returns a publisher on the store that storeType and storeOptions
// name (localstore.Open).
func NewLocalMessagePublisher(storeType string, storeOptions map[string]interface{}) (application.MessagePublisher, error) {
	store, err := localstore.Open(storeType, storeOptions)
	if err != nil {
		return nil, fmt.Errorf("local message publisher: %w", err)
	}
	return &Publisher{store: store}, nil
}

// PublishMessages saves the messages, giving each without an Id a new one. The options are
// not used.
func (p *Publisher) PublishMessages(messages []*application.Message, option map[string]interface{}) error {
	if err := p.store.Save(messages); err != nil {
		return fmt.Errorf("local message publisher: %w", err)
	}
	return nil
}
