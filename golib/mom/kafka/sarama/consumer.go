// Package sarama consumes Kafka topics in a consumer group and hands each record to the
// handler of its topic.
package sarama

import (
	"context"
	"errors"
	"fmt"
	"sort"
	"strings"

	"github.com/IBM/sarama"
	"github.com/orvane/drumelib/log"
)

var (
	// ErrNoHosts: the host list is empty.
	ErrNoHosts = errors.New("no Kafka hosts")
	// ErrNoHandlers: there is no topic to consume.
	ErrNoHandlers = errors.New("no message handlers")
)

// StartConsume joins the consumer group groupId on kafkaHosts (comma-separated host:port) and
// consumes the topics of messageHandlerMap, each record going to the handler of its topic, until
// the group fails. It blocks; run it in a goroutine of its own. A handler's error (or panic) is
// logged and the record is marked consumed all the same, so that one bad record does not stop
// its partition.
func StartConsume(kafkaHosts string, groupId string, messageHandlerMap map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger) error {
	return StartConsumeContext(context.Background(), kafkaHosts, groupId, messageHandlerMap, logger)
}

// StartConsumeContext is StartConsume that returns nil when ctx is done.
func StartConsumeContext(ctx context.Context, kafkaHosts string, groupId string, messageHandlerMap map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger) error {
	var hosts []string
	for _, h := range strings.Split(kafkaHosts, ",") {
		if h = strings.TrimSpace(h); h != "" {
			hosts = append(hosts, h)
		}
	}
	if len(hosts) == 0 {
		return ErrNoHosts
	}
	handler := NewGroupHandler(messageHandlerMap, logger)
	topics := handler.Topics()
	if len(topics) == 0 {
		return ErrNoHandlers
	}
	config := sarama.NewConfig()
	config.Consumer.Offsets.Initial = sarama.OffsetOldest
	config.Consumer.Return.Errors = true
	group, err := sarama.NewConsumerGroup(hosts, groupId, config)
	if err != nil {
		return fmt.Errorf("join consumer group %s on %s: %w", groupId, kafkaHosts, err)
	}
	defer group.Close()
	go func() {
		for err := range group.Errors() {
			logger.Error("consumer group error", "group", groupId, "error", err.Error())
		}
	}()
	logger.Info("consuming", "group", groupId, "topics", strings.Join(topics, ","))
	for {
		// Consume returns at every rebalance; the loop joins again.
		if err := group.Consume(ctx, topics, handler); err != nil {
			return fmt.Errorf("consume %v: %w", topics, err)
		}
		if ctx.Err() != nil {
			return nil
		}
	}
}

// GroupHandler is the sarama.ConsumerGroupHandler StartConsume runs.
type GroupHandler struct {
	handlers map[string]func(message *sarama.ConsumerMessage) error
	logger   log.Logger
}

var _ sarama.ConsumerGroupHandler = (*GroupHandler)(nil)

// NewGroupHandler returns a handler dispatching by topic. The map is copied.
func NewGroupHandler(handlers map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger) *GroupHandler {
	h := &GroupHandler{handlers: make(map[string]func(*sarama.ConsumerMessage) error, len(handlers)), logger: logger}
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

// ConsumeClaim handles the claim's records in order until the claim ends or the session does.
func (h *GroupHandler) ConsumeClaim(session sarama.ConsumerGroupSession, claim sarama.ConsumerGroupClaim) error {
	for {
		select {
		case message, ok := <-claim.Messages():
			if !ok {
				return nil
			}
			if err := h.Handle(message); err != nil {
				h.logger.Error("message handler failed", "topic", message.Topic,
					"partition", message.Partition, "offset", message.Offset, "error", err.Error())
			}
			session.MarkMessage(message, "")
		case <-session.Context().Done():
			return nil
		}
	}
}

// Handle runs the handler of the record's topic, turning a panic into an error.
func (h *GroupHandler) Handle(message *sarama.ConsumerMessage) (err error) {
	f, ok := h.handlers[message.Topic]
	if !ok {
		return fmt.Errorf("no handler for topic %q", message.Topic)
	}
	defer func() {
		if p := recover(); p != nil {
			err = fmt.Errorf("handler panicked: %v", p)
		}
	}()
	return f(message)
}
