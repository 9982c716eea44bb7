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
	// StoreTypeMemory keeps messages in the process, in the *MemoryStore under OptionStore,
	// which the publisher and the receiver must share: without one Open fails, since a store of
	// the publisher's own would take messages that no receiver ever sees.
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
	// ErrUnknownMessage: MarkDelivered or MarkDead names no pending message.
	ErrUnknownMessage = errors.New("no such pending message")
	// ErrDuplicateMessage: Save was given an id the store already keeps (pending or dead), or
	// the same id twice.
	ErrDuplicateMessage = errors.New("duplicate message id")
)

// Store keeps undelivered messages.
type Store interface {
	// Save keeps the messages, giving those whose Id is 0 a new Id.
	Save(messages []*application.Message) error
	// Pending returns up to limit undelivered messages, oldest first (all of them for a
	// negative limit).
	Pending(limit int) ([]*application.Message, error)
	// MarkDelivered drops a delivered message.
	MarkDelivered(id int64) error
}

// Claimer is a Store that lets one delivery at a time hold a pending message, across every
// receiver on the store. A receiver on a Store that is not one holds claims of its own, which
// keep its own passes apart but not two receivers (or processes) on one store.
type Claimer interface {
	// Claim takes the message for a delivery; false when another delivery holds it.
	Claim(id int64) bool
	// Release gives a claimed message back without delivering it.
	Release(id int64)
}

// DeadLetterer is a Store that keeps the messages receivers gave up on, out of Pending.
// A receiver on a Store that is not one drops such a message (MarkDelivered) after reporting it.
type DeadLetterer interface {
	MarkDead(id int64, reason string) error
}

// DeadLetter is a message given up on and why.
type DeadLetter struct {
	Message application.Message
	Reason  string
}

// Open returns the store of storeType configured by options.
func Open(storeType string, options map[string]interface{}) (Store, error) {
	value, present := options[OptionStore]
	switch storeType {
	case StoreTypeMemory:
		if !present {
			return nil, fmt.Errorf("%w: a memory store needs the *MemoryStore the publisher and the receiver share under %q", ErrBadOption, OptionStore)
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

// MemoryStore is a Store, Claimer and DeadLetterer in memory, safe for concurrent use. It keeps
// copies, so callers may change their messages after Save.
type MemoryStore struct {
	mu      sync.Mutex
	lastId  int64
	pending []*application.Message
	ids     map[int64]bool // of the pending and dead messages
	claimed map[int64]bool
	dead    []DeadLetter
}

var (
	_ Claimer      = (*MemoryStore)(nil)
	_ DeadLetterer = (*MemoryStore)(nil)
)

// NewMemoryStore returns an empty store.
func NewMemoryStore() *MemoryStore {
	return &MemoryStore{ids: make(map[int64]bool), claimed: make(map[int64]bool)}
}

// Save keeps all the messages or, when one is nil or has an id the store keeps, none.
func (s *MemoryStore) Save(messages []*application.Message) error {
	s.mu.Lock()
	defer s.mu.Unlock()
	s.initMaps()
	batch := make(map[int64]bool, len(messages))
	for i, m := range messages {
		if m == nil {
			return fmt.Errorf("message %d is nil", i)
		}
		if m.Id != 0 && (s.ids[m.Id] || batch[m.Id]) {
			return fmt.Errorf("message %d: %w %d", i, ErrDuplicateMessage, m.Id)
		}
		batch[m.Id] = true
	}
	for _, m := range messages {
		if m.Id == 0 {
			for s.lastId++; s.ids[s.lastId] || batch[s.lastId]; s.lastId++ {
			}
			m.Id = s.lastId
		} else if m.Id > s.lastId {
			s.lastId = m.Id
		}
		kept := *m
		s.pending = append(s.pending, &kept)
		s.ids[m.Id] = true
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
	if _, err := s.remove(id); err != nil {
		return err
	}
	delete(s.ids, id)
	return nil
}

// MarkDead moves a pending message to the dead letters.
func (s *MemoryStore) MarkDead(id int64, reason string) error {
	s.mu.Lock()
	defer s.mu.Unlock()
	m, err := s.remove(id)
	if err != nil {
		return err
	}
	s.dead = append(s.dead, DeadLetter{Message: *m, Reason: reason})
	return nil
}

// initMaps makes a zero MemoryStore usable.
func (s *MemoryStore) initMaps() {
	if s.ids == nil {
		s.ids, s.claimed = make(map[int64]bool), make(map[int64]bool)
	}
}

func (s *MemoryStore) remove(id int64) (*application.Message, error) {
	for i, m := range s.pending {
		if m.Id == id {
			s.pending = append(s.pending[:i], s.pending[i+1:]...)
			delete(s.claimed, id)
			return m, nil
		}
	}
	return nil, fmt.Errorf("%w: %d", ErrUnknownMessage, id)
}

// Claim takes a pending message; false when it is claimed already or not pending.
func (s *MemoryStore) Claim(id int64) bool {
	s.mu.Lock()
	defer s.mu.Unlock()
	s.initMaps()
	if s.claimed[id] || !s.ids[id] {
		return false
	}
	for _, m := range s.pending {
		if m.Id == id {
			s.claimed[id] = true
			return true
		}
	}
	return false
}

func (s *MemoryStore) Release(id int64) {
	s.mu.Lock()
	defer s.mu.Unlock()
	delete(s.claimed, id)
}

// DeadLetters returns the messages given up on, oldest first.
func (s *MemoryStore) DeadLetters() []DeadLetter {
	s.mu.Lock()
	defer s.mu.Unlock()
	return append([]DeadLetter(nil), s.dead...)
}
