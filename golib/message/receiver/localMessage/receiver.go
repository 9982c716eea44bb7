// Package localMessage delivers the messages of a local store (see package localstore) to the
// handlers registered for their types.
//
// Delivery is at least once: a message is marked delivered only after its handler returned
// nil, so a crash between the two delivers it again, and handlers must be idempotent, keyed by
// Message.Id (unique in its store). A message whose handler fails or panics, or that has no
// handler, is tried again on later passes, after a backoff that doubles, up to MaxAttempts
// attempts; then it becomes a dead letter: moved out of the pending messages (to the store's
// dead letters when the store keeps them, localstore.DeadLetterer) and reported to OnError as a
// *DeadLetterError carrying the message. A pass goes past messages waiting for their next
// attempt, so failures never hold newer messages back; the price is that a message retried
// later is delivered after newer ones.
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
	// OptionBatchSize (an int) is how many messages one delivery pass attempts at most.
	OptionBatchSize = "batchSize"
	// OptionMaxAttempts (an int) is how many times a message is attempted before it becomes a
	// dead letter.
	OptionMaxAttempts = "maxAttempts"
	// OptionRetryBackoff (a time.Duration) is the wait before a failed message's second
	// attempt; it doubles at each further one, up to 64 times its value.
	OptionRetryBackoff = "retryBackoff"
)

// Defaults of the options.
const (
	DefaultPollInterval = time.Second
	DefaultBatchSize    = 100
	DefaultMaxAttempts  = 5
	DefaultRetryBackoff = time.Second
)

// maxBackoffFactor bounds the doubling of the retry backoff.
const maxBackoffFactor = 64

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
	// ErrNoHandler: a message's type has no handler.
	ErrNoHandler = errors.New("no handler for the message type")
	// ErrHandlerPanicked: a handler or the converter panicked.
	ErrHandlerPanicked = errors.New("message handler panicked")
)

// DeadLetterError reports a message given up on: its last error after Attempts attempts.
type DeadLetterError struct {
	Message  application.Message
	Attempts int
	Err      error
}

func (e *DeadLetterError) Error() string {
	return fmt.Sprintf("message %d of type %q given up after %d attempts: %v", e.Message.Id, e.Message.MessageType, e.Attempts, e.Err)
}

func (e *DeadLetterError) Unwrap() error { return e.Err }

// MessageConverter turns a stored message into the message a handler receives, e.g. to
// decode or migrate its Value.
type MessageConverter interface {
	Convert(message *application.Message) (*application.Message, error)
}

// Receiver delivers the pending messages of its store, oldest first, as the package
// documentation says. Its passes (StartReceive's and DeliverPending's) run one at a time, so it
// delivers a message once; receivers sharing a store deliver a message once when the store is
// a localstore.Claimer (a MemoryStore is one), each counting its own attempts.
type Receiver struct {
	store        localstore.Store
	claims       localstore.Claimer // nil when the store is no Claimer
	converter    MessageConverter
	pollInterval time.Duration
	batchSize    int
	maxAttempts  int
	retryBackoff time.Duration

	pass     sync.Mutex // held by the running pass
	mu       sync.Mutex
	handlers map[string]application.MessageHandler
	retries  map[int64]*retry
	onError  func(error)
	stop     chan struct{}
	done     chan struct{}
}

// retry is the state of a message that failed.
type retry struct {
	attempts int
	next     time.Time
}

var _ application.MessageReceiver = (*Receiver)(nil)

// NewLocalMessageReceiver is NewReceiver as the application.MessageReceiver generated factories
// return. The value is a *Receiver, whose Stop and OnError a caller reaches by a type assertion.
func NewLocalMessageReceiver(converterType string, converter MessageConverter, storeType string, storeOptions map[string]interface{}) (application.MessageReceiver, error) {
	r, err := NewReceiver(converterType, converter, storeType, storeOptions)
	if err != nil {
		return nil, err
	}
	return r, nil
}

// NewReceiver returns a receiver on the store that storeType and storeOptions name
// (localstore.Open), converting messages as converterType says, with the options above.
func NewReceiver(converterType string, converter MessageConverter, storeType string, storeOptions map[string]interface{}) (*Receiver, error) {
	r := &Receiver{
		pollInterval: DefaultPollInterval,
		batchSize:    DefaultBatchSize,
		maxAttempts:  DefaultMaxAttempts,
		retryBackoff: DefaultRetryBackoff,
		handlers:     make(map[string]application.MessageHandler),
		retries:      make(map[int64]*retry),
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
	for _, d := range []struct {
		option string
		to     *time.Duration
	}{{OptionPollInterval, &r.pollInterval}, {OptionRetryBackoff, &r.retryBackoff}} {
		if v, ok := storeOptions[d.option]; ok {
			value, ok := v.(time.Duration)
			if !ok || value <= 0 {
				return nil, fmt.Errorf("local message receiver: %w: %q must be a positive time.Duration", localstore.ErrBadOption, d.option)
			}
			*d.to = value
		}
	}
	for _, n := range []struct {
		option string
		to     *int
	}{{OptionBatchSize, &r.batchSize}, {OptionMaxAttempts, &r.maxAttempts}} {
		if v, ok := storeOptions[n.option]; ok {
			value, ok := v.(int)
			if !ok || value <= 0 {
				return nil, fmt.Errorf("local message receiver: %w: %q must be a positive int", localstore.ErrBadOption, n.option)
			}
			*n.to = value
		}
	}
	store, err := localstore.Open(storeType, storeOptions)
	if err != nil {
		return nil, fmt.Errorf("local message receiver: %w", err)
	}
	r.store = store
	r.claims, _ = store.(localstore.Claimer)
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

// OnError sets the function that gets every error of every pass, each failed attempt and each
// dead letter (a *DeadLetterError with the message) included. Without one they are dropped,
// and the dead letters are in the store only (when it keeps them).
func (r *Receiver) OnError(f func(error)) {
	r.mu.Lock()
	defer r.mu.Unlock()
	r.onError = f
}

// DeliverPending runs one delivery pass: it attempts up to the batch size of the oldest
// pending messages that are due (not waiting for a retry) and held by no other delivery. It
// returns how many were delivered and the errors met, joined; each was also given to OnError.
func (r *Receiver) DeliverPending() (int, error) {
	r.pass.Lock()
	defer r.pass.Unlock()
	messages, err := r.due()
	if err != nil {
		r.report(err)
		return 0, err
	}
	delivered, attempted := 0, 0
	var errs []error
	for _, m := range messages {
		if attempted == r.batchSize {
			break
		}
		if r.claims != nil && !r.claims.Claim(m.Id) {
			continue
		}
		attempted++
		ok, err := r.attempt(m)
		if ok {
			delivered++
		}
		if err != nil {
			r.report(err)
			errs = append(errs, err)
		}
	}
	return delivered, errors.Join(errs...)
}

// due reads pending messages until it has a batch of due ones or has read them all: the oldest
// may all be waiting for a retry.
func (r *Receiver) due() ([]*application.Message, error) {
	now := time.Now()
	for limit := r.batchSize; ; limit *= 2 {
		messages, err := r.store.Pending(limit)
		if err != nil {
			return nil, fmt.Errorf("read pending messages: %w", err)
		}
		all := len(messages) < limit
		due := messages[:0]
		r.mu.Lock()
		if all {
			r.dropSettledRetries(messages)
		}
		for _, m := range messages {
			if state, ok := r.retries[m.Id]; !ok || !now.Before(state.next) {
				due = append(due, m)
			}
		}
		r.mu.Unlock()
		if len(due) >= r.batchSize || all {
			return due, nil
		}
	}
}

// attempt delivers one claimed message and settles it: delivered, scheduled for a retry or
// dead. It reports whether it was delivered.
func (r *Receiver) attempt(m *application.Message) (bool, error) {
	id := m.Id
	if r.claims != nil {
		defer r.claims.Release(id)
	}
	err := r.handle(m)
	if err == nil {
		r.forget(id)
		if err := r.store.MarkDelivered(id); err != nil {
			return false, fmt.Errorf("mark message %d delivered (it will be delivered again): %w", id, err)
		}
		return true, nil
	}
	attempts := r.failed(id)
	if attempts < r.maxAttempts {
		return false, fmt.Errorf("attempt %d of message %d of type %q: %w", attempts, id, m.MessageType, err)
	}
	dead := &DeadLetterError{Message: *m, Attempts: attempts, Err: err}
	var markErr error
	if d, ok := r.store.(localstore.DeadLetterer); ok {
		markErr = d.MarkDead(id, err.Error())
	} else {
		markErr = r.store.MarkDelivered(id)
	}
	if markErr != nil {
		return false, errors.Join(dead, fmt.Errorf("move message %d out of the pending ones: %w", id, markErr))
	}
	r.forget(id)
	return false, dead
}

// failed counts a failed attempt of a message, schedules the next and returns the count.
func (r *Receiver) failed(id int64) int {
	r.mu.Lock()
	defer r.mu.Unlock()
	state := r.retries[id]
	if state == nil {
		state = &retry{}
		r.retries[id] = state
	}
	state.attempts++
	backoff := r.retryBackoff * maxBackoffFactor
	if shift := state.attempts - 1; shift < 6 && r.retryBackoff<<shift < backoff {
		backoff = r.retryBackoff << shift
	}
	state.next = time.Now().Add(backoff)
	return state.attempts
}

// dropSettledRetries forgets the retries of messages no longer pending (settled by another
// receiver on the store), given all the pending ones. r.mu is held.
func (r *Receiver) dropSettledRetries(pending []*application.Message) {
	if len(r.retries) == 0 {
		return
	}
	ids := make(map[int64]bool, len(pending))
	for _, m := range pending {
		ids[m.Id] = true
	}
	for id := range r.retries {
		if !ids[id] {
			delete(r.retries, id)
		}
	}
}

func (r *Receiver) forget(id int64) {
	r.mu.Lock()
	defer r.mu.Unlock()
	delete(r.retries, id)
}

// handle converts the message and runs its handler, turning a panic into an error.
func (r *Receiver) handle(m *application.Message) (err error) {
	defer func() {
		if p := recover(); p != nil {
			err = fmt.Errorf("%w: %v", ErrHandlerPanicked, p)
		}
	}()
	r.mu.Lock()
	handler, ok := r.handlers[m.MessageType]
	r.mu.Unlock()
	if !ok {
		return fmt.Errorf("%w %q", ErrNoHandler, m.MessageType)
	}
	if r.converter != nil {
		converted, err := r.converter.Convert(m)
		if err != nil {
			return fmt.Errorf("convert: %w", err)
		}
		if converted == nil {
			return errors.New("convert: the converter returned no message")
		}
		m = converted
	}
	if err := handler(m); err != nil {
		if application.IsNil(err) {
			return fmt.Errorf("the handler returned a nil %T as its error", err)
		}
		return err
	}
	return nil
}

func (r *Receiver) report(err error) {
	r.mu.Lock()
	onError := r.onError
	r.mu.Unlock()
	if onError != nil {
		onError(err)
	}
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
		_, _ = r.DeliverPending() // errors went to OnError
		select {
		case <-stop:
			return
		case <-ticker.C:
		}
	}
}
