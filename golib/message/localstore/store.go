// Package localstore keeps the messages a service publishes locally (the local message
// publisher) until a receiver in the same service delivers them (the local message receiver).
package localstore

import (
	"errors"
	"fmt"
	"sync"

	"github.com/orvane/drumelib/core/application"
)

// Store types a publisher or receiver can be opened on.
const (
	// StoreTypeMemory keeps messages in the process. Publisher and receiver share them when both
	// get the same *MemoryStore under OptionStore; without one, each opens a store of its own.
	StoreTypeMemory = "memory"
	// StoreTypeCustom uses the Store under OptionStore, e.g. a table of the service's database.
	StoreTypeCustom = "custom"
)

// OptionStore is the store option holding the Store to use.
const OptionStore = "store"

var (
	// ErrUnknownStoreType: Open does not know the store type.
	ErrUnknownStoreType = errors.New("unknown message store type")
	// ErrBadOption: a store option is missing or of the wrong type.
	ErrBadOption = errors.New("bad message store option")
	// ErrUnknownMessage: MarkDelivered names no pending message.
	ErrUnknownMessage = errors.New("no such pending message")
)

// Store keeps undelivered messages.
type Store interface {
	// Save keeps the messages, giving those whose Id is 0 a new Id.
	Save(messages []*application.Message) error
	// Pending returns up to limit undelivered messages, oldest first.
	Pending(limit int) ([]*application.Message, error)
	// MarkDelivered drops a delivered message.
	MarkDelivered(id int64) error
}

// Open returns the store of storeType configured by options.
func Open(storeType string, options map[string]interface{}) (Store, error) {
	value, present := options[OptionStore]
	switch storeType {
	case StoreTypeMemory:
		if !present {
			return NewMemoryStore(), nil
		}
		if s, ok := value.(*MemoryStore); ok && s != nil {
			return s, nil
		}
		return nil, fmt.Errorf("%w: %q of a memory store is a %T, not a *MemoryStore", ErrBadOption, OptionStore, value)
	case StoreTypeCustom:
		if s, ok := value.(Store); ok && s != nil {
			return s, nil
		}
		return nil, fmt.Errorf("%w: %q of a custom store is a %T, not a Store", ErrBadOption, OptionStore, value)
	}
	return nil, fmt.Errorf("%w %q", ErrUnknownStoreType, storeType)
}

// MemoryStore is a Store in memory, safe for concurrent use. It keeps copies, so callers may
// change their messages after Save.
type MemoryStore struct {
	mu      sync.Mutex
	lastId  int64
	pending []*application.Message
}

// NewMemoryStore returns an empty store.
func NewMemoryStore() *MemoryStore { return &MemoryStore{} }

func (s *MemoryStore) Save(messages []*application.Message) error {
	for i, m := range messages {
		if m == nil {
			return fmt.Errorf("message %d is nil", i)
		}
	}
	s.mu.Lock()
	defer s.mu.Unlock()
	for _, m := range messages {
		if m.Id == 0 {
			s.lastId++
			m.Id = s.lastId
		} else if m.Id > s.lastId {
			s.lastId = m.Id
		}
		kept := *m
		s.pending = append(s.pending, &kept)
	}
	return nil
}

func (s *MemoryStore) Pending(limit int) ([]*application.Message, error) {
	s.mu.Lock()
	defer s.mu.Unlock()
	n := len(s.pending)
	if limit >= 0 && limit < n {
		n = limit
	}
	out := make([]*application.Message, n)
	for i := range out {
		kept := *s.pending[i]
		out[i] = &kept
	}
	return out, nil
}

func (s *MemoryStore) MarkDelivered(id int64) error {
	s.mu.Lock()
	defer s.mu.Unlock()
	for i, m := range s.pending {
		if m.Id == id {
			s.pending = append(s.pending[:i], s.pending[i+1:]...)
			return nil
		}
	}
	return fmt.Errorf("%w: %d", ErrUnknownMessage, id)
}
