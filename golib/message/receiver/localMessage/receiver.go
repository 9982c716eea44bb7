// Package localMessage delivers the messages of a local store (see package localstore) to the
// handlers registered for their types.
package localMessage

import (
	"errors"
	"fmt"
	"sync"
	"time"

	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/message/localstore"
)

// Converter types.
const (
	// ConverterNone (also "") delivers messages as they were stored.
	ConverterNone = "none"
	// ConverterCustom passes each message through the given MessageConverter first.
	ConverterCustom = "custom"
)

// Store options read by the receiver besides those of localstore.Open.
const (
	// OptionPollInterval (a time.Duration) is how often StartReceive looks for messages.
	OptionPollInterval = "pollInterval"
	// OptionBatchSize (an int) is how many messages one delivery pass takes at most.
	OptionBatchSize = "batchSize"
)

// Defaults of the options.
const (
	DefaultPollInterval = time.Second
	DefaultBatchSize    = 100
)

var (
	// ErrUnknownConverterType: NewLocalMessageReceiver does not know the converter type.
	ErrUnknownConverterType = errors.New("unknown message converter type")
	// ErrNoConverter: ConverterCustom without a converter.
	ErrNoConverter = errors.New("custom converter type without a converter")
	// ErrNilHandler: RegisterMessageHandler was given no handler.
	ErrNilHandler = errors.New("nil message handler")
	// ErrDuplicateHandler: the message type has a handler already.
	ErrDuplicateHandler = errors.New("message type has a handler already")
	// ErrAlreadyReceiving: StartReceive was called twice.
	ErrAlreadyReceiving = errors.New("receiver already started")
)

// MessageConverter turns a stored message into the message a handler receives, e.g. to
// decode or migrate its Value.
type MessageConverter interface {
	Convert(message *application.Message) (*application.Message, error)
}

// Receiver delivers the pending messages of its store, oldest first. A message is marked
// delivered only when its handler succeeds; a message of a type without a handler, or whose
// handler fails, stays pending and is tried again on the next pass.
type Receiver struct {
	store        localstore.Store
	converter    MessageConverter
	pollInterval time.Duration
	batchSize    int

	mu       sync.Mutex
	handlers map[string]application.MessageHandler
	onError  func(error)
	stop     chan struct{}
	done     chan struct{}
}

var _ application.MessageReceiver = (*Receiver)(nil)

// NewLocalMessageReceiver returns a receiver on the store that storeType and storeOptions
// name (localstore.Open), converting messages as converterType says.
func NewLocalMessageReceiver(converterType string, converter MessageConverter, storeType string, storeOptions map[string]interface{}) (application.MessageReceiver, error) {
	r := &Receiver{
		pollInterval: DefaultPollInterval,
		batchSize:    DefaultBatchSize,
		handlers:     make(map[string]application.MessageHandler),
	}
	switch converterType {
	case "", ConverterNone:
	case ConverterCustom:
		if converter == nil {
			return nil, fmt.Errorf("local message receiver: %w", ErrNoConverter)
		}
		r.converter = converter
	default:
		return nil, fmt.Errorf("local message receiver: %w %q", ErrUnknownConverterType, converterType)
	}
	if v, ok := storeOptions[OptionPollInterval]; ok {
		d, ok := v.(time.Duration)
		if !ok || d <= 0 {
			return nil, fmt.Errorf("local message receiver: %w: %q must be a positive time.Duration", localstore.ErrBadOption, OptionPollInterval)
		}
		r.pollInterval = d
	}
	if v, ok := storeOptions[OptionBatchSize]; ok {
		n, ok := v.(int)
		if !ok || n <= 0 {
			return nil, fmt.Errorf("local message receiver: %w: %q must be a positive int", localstore.ErrBadOption, OptionBatchSize)
		}
		r.batchSize = n
	}
	store, err := localstore.Open(storeType, storeOptions)
	if err != nil {
		return nil, fmt.Errorf("local message receiver: %w", err)
	}
	r.store = store
	return r, nil
}

// RegisterMessageHandler sets the handler of a message type; a type has one handler.
func (r *Receiver) RegisterMessageHandler(messageType string, handler application.MessageHandler) error {
	if handler == nil {
		return fmt.Errorf("%w for %q", ErrNilHandler, messageType)
	}
	r.mu.Lock()
	defer r.mu.Unlock()
	if _, ok := r.handlers[messageType]; ok {
		return fmt.Errorf("%w: %q", ErrDuplicateHandler, messageType)
	}
	r.handlers[messageType] = handler
	return nil
}

// OnError sets the function that gets the errors of the passes StartReceive runs (they are
// dropped otherwise; the messages concerned stay pending either way).
func (r *Receiver) OnError(f func(error)) {
	r.mu.Lock()
	defer r.mu.Unlock()
	r.onError = f
}

// DeliverPending runs one delivery pass and returns how many messages were delivered and the
// first error met; the pass goes on past a failing message.
func (r *Receiver) DeliverPending() (int, error) {
	messages, err := r.store.Pending(r.batchSize)
	if err != nil {
		return 0, fmt.Errorf("read pending messages: %w", err)
	}
	delivered := 0
	var first error
	for _, m := range messages {
		ok, err := r.deliver(m)
		if err != nil && first == nil {
			first = err
		}
		if ok {
			delivered++
		}
	}
	return delivered, first
}

// deliver hands one message to its handler and reports whether it was delivered.
func (r *Receiver) deliver(m *application.Message) (bool, error) {
	r.mu.Lock()
	handler, ok := r.handlers[m.MessageType]
	r.mu.Unlock()
	if !ok {
		return false, nil // stays pending for a handler registered later
	}
	id := m.Id
	if r.converter != nil {
		converted, err := r.converter.Convert(m)
		if err != nil {
			return false, fmt.Errorf("convert message %d: %w", id, err)
		}
		if converted == nil {
			return false, fmt.Errorf("convert message %d: converter returned no message", id)
		}
		m = converted
	}
	if err := handler(m); err != nil {
		return false, fmt.Errorf("handle message %d of type %q: %w", id, m.MessageType, err)
	}
	if err := r.store.MarkDelivered(id); err != nil {
		return false, fmt.Errorf("mark message %d delivered: %w", id, err)
	}
	return true, nil
}

// StartReceive starts delivering in the background, one pass per poll interval, until Stop.
func (r *Receiver) StartReceive() error {
	r.mu.Lock()
	defer r.mu.Unlock()
	if r.stop != nil {
		return ErrAlreadyReceiving
	}
	r.stop, r.done = make(chan struct{}), make(chan struct{})
	go r.loop(r.stop, r.done)
	return nil
}

// Stop ends the background delivery and waits for the running pass; it may be called more
// than once, and before StartReceive.
func (r *Receiver) Stop() {
	r.mu.Lock()
	stop, done := r.stop, r.done
	r.stop, r.done = nil, nil
	r.mu.Unlock()
	if stop != nil {
		close(stop)
		<-done
	}
}

func (r *Receiver) loop(stop <-chan struct{}, done chan<- struct{}) {
	defer close(done)
	ticker := time.NewTicker(r.pollInterval)
	defer ticker.Stop()
	for {
		if _, err := r.DeliverPending(); err != nil {
			r.mu.Lock()
			onError := r.onError
			r.mu.Unlock()
			if onError != nil {
				onError(err)
			}
		}
		select {
		case <-stop:
			return
		case <-ticker.C:
		}
	}
}
