// Package sarama consumes Kafka topics in a consumer group and hands each record to the
// handler of its topic.
//
// Delivery is at least once: a record is marked consumed (and so committed) only after its
// handler returned nil, or after it was recorded as a dead letter. A handler that fails or
// panics is tried again, up to MaxAttempts times with a doubling backoff, holding its partition
// meanwhile; then the record becomes a dead letter, reported to OnError as a *DeadLetterError
// with the record, and consumption moves past it. A rebalance or shutdown during the retries
// leaves the record unmarked, so the partition's next owner gets it again. Handlers must
// therefore be idempotent, keyed by the messageId header the publisher sets (or by topic,
// partition and offset).
package sarama

import (
	"context"
	"errors"
	"fmt"
	"sort"
	"strings"
	"time"

	"github.com/IBM/sarama"
	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/internal/kafka"
	"github.com/orvane/drumelib/log"
)

var (
	// ErrNoHosts: the host list is empty.
	ErrNoHosts = errors.New("no Kafka hosts")
	// ErrNoHandlers: there is no topic to consume.
	ErrNoHandlers = errors.New("no message handlers")
	// ErrNoHandler: a record's topic has no handler.
	ErrNoHandler = errors.New("no handler for the topic")
	// ErrHandlerPanicked: a handler panicked.
	ErrHandlerPanicked = errors.New("message handler panicked")
)

// Defaults of ConsumerOptions.
const (
	DefaultMaxAttempts         = 3
	DefaultRetryBackoff        = 100 * time.Millisecond
	DefaultConsumeRetryBackoff = time.Second
	// maxConsumeRetryBackoff bounds the wait between failed joins of the group.
	maxConsumeRetryBackoff = 30 * time.Second
	// maxBackoffShift bounds the doubling of a record's retry backoff (64 times).
	maxBackoffShift = 6
)

// ConsumerOptions configure a Consumer; the zero value gives the defaults.
type ConsumerOptions struct {
	// Config is the sarama client configuration (TLS, SASL, ClientID, Version, ...); start
	// from DefaultConsumerConfig(). The consumer uses a copy with Consumer.Return.Errors set.
	Config *sarama.Config
	// MaxAttempts is how many times a record is handled before it becomes a dead letter.
	MaxAttempts int
	// RetryBackoff is the wait before a failed record's second attempt; it doubles at each
	// further one.
	RetryBackoff time.Duration
	// ConsumeRetryBackoff is the wait after a failed consume (joining the group, a broker
	// down) before the next; it doubles up to 30s and starts again after a session that ran.
	ConsumeRetryBackoff time.Duration
	// OnError gets every error: consume and group errors (*ConsumeError), failed attempts and
	// dead letters (*DeadLetterError, with the record). It runs on the consuming goroutines and
	// should return quickly. Nil logs them at error level.
	OnError func(error)
}

// DefaultConsumerConfig is sarama's default configuration with what the consumer needs: a new
// group starts at the oldest offset, and errors are returned.
func DefaultConsumerConfig() *sarama.Config {
	config := sarama.NewConfig()
	config.Consumer.Offsets.Initial = sarama.OffsetOldest
	config.Consumer.Return.Errors = true
	return config
}

// DeadLetterError reports a record given up on: its last error after Attempts attempts.
type DeadLetterError struct {
	Message  *sarama.ConsumerMessage
	Attempts int
	Err      error
}

func (e *DeadLetterError) Error() string {
	return fmt.Sprintf("record %s/%d/%d given up after %d attempts: %v",
		e.Message.Topic, e.Message.Partition, e.Message.Offset, e.Attempts, e.Err)
}

func (e *DeadLetterError) Unwrap() error { return e.Err }

// ConsumeError is an error of the consumer group itself: a consume that failed (consumption
// resumes after a backoff) or an error the group reported.
type ConsumeError struct {
	Group string
	Err   error
}

func (e *ConsumeError) Error() string { return fmt.Sprintf("consumer group %s: %v", e.Group, e.Err) }

func (e *ConsumeError) Unwrap() error { return e.Err }

// StartConsume joins the consumer group groupId on kafkaHosts (comma-separated host:port) and
// consumes the topics of messageHandlerMap, each record going to the handler of its topic, as
// the package documentation says. It blocks; run it in a goroutine of its own. Consume errors
// are logged and consumption resumes; it returns only an error of its arguments or of the
// client's creation, logged too (at info level for ErrNoHandlers, the state of a service whose
// handler map is still empty). The logger may be nil.
func StartConsume(kafkaHosts string, groupId string, messageHandlerMap map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger) error {
	return StartConsumeContext(context.Background(), kafkaHosts, groupId, messageHandlerMap, logger)
}

// StartConsumeContext is StartConsume that returns nil when ctx is done.
func StartConsumeContext(ctx context.Context, kafkaHosts string, groupId string, messageHandlerMap map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger) error {
	c, err := NewConsumer(kafkaHosts, groupId, messageHandlerMap, logger, ConsumerOptions{})
	if errors.Is(err, ErrNoHandlers) {
		orDiscard(logger).Info("no topics to consume", "group", groupId)
		return err
	}
	if err != nil {
		orDiscard(logger).Error("cannot consume", "group", groupId, "error", err.Error())
		return err
	}
	defer c.Close()
	return c.Run(ctx)
}

// Consumer consumes the topics of its handlers in one consumer group.
type Consumer struct {
	group    sarama.ConsumerGroup
	groupId  string
	handler  *GroupHandler
	logger   log.Logger
	onError  func(error)
	backoff  time.Duration
	errsDone chan struct{}
}

// NewConsumer connects a consumer of group groupId to kafkaHosts for the topics of handlers
// (a nil handler is left out). The logger may be nil. Run it, and Close it when done.
func NewConsumer(kafkaHosts string, groupId string, handlers map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger, options ConsumerOptions) (*Consumer, error) {
	hosts := kafka.SplitHosts(kafkaHosts)
	if len(hosts) == 0 {
		return nil, ErrNoHosts
	}
	logger = orDiscard(logger)
	c := &Consumer{groupId: groupId, logger: logger, backoff: options.ConsumeRetryBackoff, errsDone: make(chan struct{})}
	if c.backoff <= 0 {
		c.backoff = DefaultConsumeRetryBackoff
	}
	c.onError = options.OnError
	if c.onError == nil {
		c.onError = func(err error) { logError(logger, err) }
	}
	c.handler = newGroupHandler(handlers, logger, options.MaxAttempts, options.RetryBackoff, c.onError)
	if len(c.handler.Topics()) == 0 {
		return nil, ErrNoHandlers
	}
	config := DefaultConsumerConfig()
	if options.Config != nil {
		copied := *options.Config
		config = &copied
		config.Consumer.Return.Errors = true
	}
	group, err := sarama.NewConsumerGroup(hosts, groupId, config)
	if err != nil {
		return nil, fmt.Errorf("join consumer group %s on %s: %w", groupId, kafkaHosts, err)
	}
	c.group = group
	go func() {
		defer close(c.errsDone)
		for err := range group.Errors() {
			c.onError(&ConsumeError{Group: groupId, Err: err})
		}
	}()
	return c, nil
}

// Run consumes until ctx is done or the consumer is closed, then returns nil. A consume that
// fails is reported to OnError as a *ConsumeError and tried again after a backoff, so
// consumption does not stop at a broker's failure.
func (c *Consumer) Run(ctx context.Context) error {
	topics := c.handler.Topics()
	c.logger.Info("consuming", "group", c.groupId, "topics", strings.Join(topics, ","))
	backoff := c.backoff
	for {
		// Consume returns at every rebalance; the loop joins again.
		err := c.group.Consume(ctx, topics, c.handler)
		if ctx.Err() != nil || errors.Is(err, sarama.ErrClosedConsumerGroup) {
			return nil
		}
		if err == nil {
			backoff = c.backoff
			continue
		}
		c.onError(&ConsumeError{Group: c.groupId, Err: fmt.Errorf("consume %v (retrying in %v): %w", topics, backoff, err)})
		if !sleep(ctx, backoff) {
			return nil
		}
		if backoff *= 2; backoff > maxConsumeRetryBackoff {
			backoff = maxConsumeRetryBackoff
		}
	}
}

// Close leaves the group, committing the marked offsets, and ends Run.
func (c *Consumer) Close() error {
	err := c.group.Close()
	<-c.errsDone
	return err
}

// GroupHandler is the sarama.ConsumerGroupHandler a Consumer runs.
type GroupHandler struct {
	handlers     map[string]func(message *sarama.ConsumerMessage) error
	logger       log.Logger
	maxAttempts  int
	retryBackoff time.Duration
	onError      func(error)
}

var _ sarama.ConsumerGroupHandler = (*GroupHandler)(nil)

// NewGroupHandler returns a handler dispatching by topic with the default attempts, reporting
// errors to the logger (which may be nil). The map is copied.
func NewGroupHandler(handlers map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger) *GroupHandler {
	return newGroupHandler(handlers, logger, 0, 0, nil)
}

func newGroupHandler(handlers map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger, maxAttempts int, retryBackoff time.Duration, onError func(error)) *GroupHandler {
	logger = orDiscard(logger)
	if maxAttempts <= 0 {
		maxAttempts = DefaultMaxAttempts
	}
	if retryBackoff <= 0 {
		retryBackoff = DefaultRetryBackoff
	}
	if onError == nil {
		onError = func(err error) { logError(logger, err) }
	}
	h := &GroupHandler{handlers: make(map[string]func(*sarama.ConsumerMessage) error, len(handlers)),
		logger: logger, maxAttempts: maxAttempts, retryBackoff: retryBackoff, onError: onError}
	for topic, f := range handlers {
		if f != nil {
			h.handlers[topic] = f
		}
	}
	return h
}

// Topics returns the topics that have a handler, sorted.
func (h *GroupHandler) Topics() []string {
	topics := make([]string, 0, len(h.handlers))
	for topic := range h.handlers {
		topics = append(topics, topic)
	}
	sort.Strings(topics)
	return topics
}

func (h *GroupHandler) Setup(sarama.ConsumerGroupSession) error { return nil }

func (h *GroupHandler) Cleanup(sarama.ConsumerGroupSession) error { return nil }

// ConsumeClaim handles the claim's records in order until the claim ends or the session does,
// marking each once it is handled or dead.
func (h *GroupHandler) ConsumeClaim(session sarama.ConsumerGroupSession, claim sarama.ConsumerGroupClaim) error {
	for {
		select {
		case message, ok := <-claim.Messages():
			if !ok {
				return nil
			}
			if !h.settle(session.Context(), message) {
				return nil // the session ended first: the record stays unmarked
			}
			session.MarkMessage(message, "")
		case <-session.Context().Done():
			return nil
		}
	}
}

// settle handles a record until it succeeds or becomes a dead letter, and reports whether it
// is settled; false when ctx ended during the retries.
func (h *GroupHandler) settle(ctx context.Context, message *sarama.ConsumerMessage) bool {
	backoff := h.retryBackoff
	for attempt := 1; ; attempt++ {
		err := h.Handle(message)
		if err == nil {
			return true
		}
		if attempt >= h.maxAttempts || errors.Is(err, ErrNoHandler) {
			h.onError(&DeadLetterError{Message: message, Attempts: attempt, Err: err})
			return true
		}
		h.onError(fmt.Errorf("attempt %d of record %s/%d/%d: %w", attempt, message.Topic, message.Partition, message.Offset, err))
		if !sleep(ctx, backoff) {
			return false
		}
		if attempt < maxBackoffShift {
			backoff *= 2
		}
	}
}

// Handle runs the handler of the record's topic, turning a panic into an error.
func (h *GroupHandler) Handle(message *sarama.ConsumerMessage) (err error) {
	f, ok := h.handlers[message.Topic]
	if !ok {
		return fmt.Errorf("%w %q", ErrNoHandler, message.Topic)
	}
	defer func() {
		if p := recover(); p != nil {
			err = fmt.Errorf("%w: %v", ErrHandlerPanicked, p)
		}
	}()
	if err := f(message); err != nil {
		if application.IsNil(err) {
			return fmt.Errorf("the handler returned a nil %T as its error", err)
		}
		return err
	}
	return nil
}

// logError is the default OnError: a dead letter is logged with what finds the record again.
func logError(logger log.Logger, err error) {
	var dead *DeadLetterError
	if errors.As(err, &dead) {
		m := dead.Message
		logger.Error("dead letter", "topic", m.Topic, "partition", m.Partition, "offset", m.Offset,
			"key", string(m.Key), "messageId", header(m, "messageId"), "attempts", dead.Attempts, "error", dead.Err.Error())
		return
	}
	logger.Error("kafka consumer error", "error", err.Error())
}

func header(m *sarama.ConsumerMessage, key string) string {
	for _, h := range m.Headers {
		if h != nil && string(h.Key) == key {
			return string(h.Value)
		}
	}
	return ""
}

// sleep waits d or until ctx is done, and reports whether it waited d.
func sleep(ctx context.Context, d time.Duration) bool {
	t := time.NewTimer(d)
	defer t.Stop()
	select {
	case <-t.C:
		return true
	case <-ctx.Done():
		return false
	}
}

func orDiscard(logger log.Logger) log.Logger {
	if logger == nil {
		return log.Discard{}
	}
	return logger
}
