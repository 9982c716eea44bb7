// Package sarama publishes messages to Kafka with a sarama synchronous producer.
package sarama

import (
	"errors"
	"fmt"
	"strconv"

	"github.com/IBM/sarama"
	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/internal/kafka"
	"github.com/orvane/drumelib/log"
)

// Headers every published record carries.
const (
	HeaderMessageType = "messageType"
	HeaderMessageId   = "messageId"
)

var (
	// ErrNoHosts: the host list is empty.
	ErrNoHosts = errors.New("no Kafka hosts")
	// ErrNoTopic: a message has no topic.
	ErrNoTopic = errors.New("message without topic")
)

// producer is the part of sarama.SyncProducer the publisher uses.
type producer interface {
	SendMessages(msgs []*sarama.ProducerMessage) error
	Close() error
}

// KeyFunc chooses the record key of a message whose Key is empty; "" sends the record without
// a key, which sarama's default partitioner puts on a random partition.
type KeyFunc func(m *application.Message) string

// KeyByMessageType keys a record by its message type, the default: every message of a type
// goes to one partition, in order, which makes that partition hot when the type is frequent.
func KeyByMessageType(m *application.Message) string { return m.MessageType }

// NoKey sends records without a key, spread over the partitions, in no order.
func NoKey(*application.Message) string { return "" }

// PublisherOptions configure NewPublisher.
type PublisherOptions struct {
	// Config is the sarama client configuration: TLS (Net.TLS), SASL (Net.SASL), ClientID,
	// Version, retries, compression... Start from DefaultProducerConfig(). The publisher uses a
	// copy, with Producer.Return.Successes set (a synchronous producer needs it). Nil means
	// DefaultProducerConfig().
	Config *sarama.Config
	// Key chooses the key of a message whose Key is empty; nil means KeyByMessageType.
	Key KeyFunc
}

// DefaultProducerConfig is sarama's default configuration with what the publisher needs: a
// publish waits for all in-sync replicas and returns successes.
func DefaultProducerConfig() *sarama.Config {
	config := sarama.NewConfig()
	config.Producer.Return.Successes = true
	config.Producer.RequiredAcks = sarama.WaitForAll
	return config
}

// Publisher sends each message to its Topic, keyed by its Key (or the key the publisher's
// KeyFunc chooses), with the Value as the record's value and the type and id as headers.
// Records of one key go to one partition, in order.
type Publisher struct {
	producer producer
	logger   log.Logger
	key      KeyFunc
}

var _ application.MessagePublisher = (*Publisher)(nil)

// NewKafkaSaramaMessagePublisher is NewPublisher with the default options, as the
// application.MessagePublisher generated factories return. The value is a *Publisher, whose
// Close a caller reaches by a type assertion.
func NewKafkaSaramaMessagePublisher(kafkaHosts string, logger log.Logger) (application.MessagePublisher, error) {
	p, err := NewPublisher(kafkaHosts, PublisherOptions{}, logger)
	if err != nil {
		return nil, err
	}
	return p, nil
}

// NewPublisher connects a producer to kafkaHosts, a comma-separated list of host:port. The
// logger may be nil. Close the publisher when done.
func NewPublisher(kafkaHosts string, options PublisherOptions, logger log.Logger) (*Publisher, error) {
	hosts := kafka.SplitHosts(kafkaHosts)
	if len(hosts) == 0 {
		return nil, ErrNoHosts
	}
	p, err := sarama.NewSyncProducer(hosts, producerConfig(options.Config))
	if err != nil {
		return nil, fmt.Errorf("connect Kafka producer to %s: %w", kafkaHosts, err)
	}
	return newPublisher(p, options, logger), nil
}

func newPublisher(p producer, options PublisherOptions, logger log.Logger) *Publisher {
	key := options.Key
	if key == nil {
		key = KeyByMessageType
	}
	return &Publisher{producer: p, logger: logger, key: key}
}

// producerConfig is a copy of config (the default when nil) that a SyncProducer accepts.
func producerConfig(config *sarama.Config) *sarama.Config {
	if config == nil {
		return DefaultProducerConfig()
	}
	copied := *config
	copied.Producer.Return.Successes = true
	return &copied
}

// PublishMessages sends the messages in one batch; nothing is sent when one has no topic. The
// options are not used. An error may come after some records were written: publishing is at
// least once, and a retried batch may write those again (consumers deduplicate by the
// messageId header).
func (p *Publisher) PublishMessages(messages []*application.Message, option map[string]interface{}) error {
	records := make([]*sarama.ProducerMessage, 0, len(messages))
	for i, m := range messages {
		if m == nil {
			return fmt.Errorf("message %d is nil", i)
		}
		if m.Topic == "" {
			return fmt.Errorf("message %d (%s): %w", i, m.MessageType, ErrNoTopic)
		}
		records = append(records, p.record(m))
	}
	if len(records) == 0 {
		return nil
	}
	if err := p.producer.SendMessages(records); err != nil {
		return fmt.Errorf("send %d messages to Kafka: %w", len(records), err)
	}
	if p.logger != nil {
		p.logger.Debug("messages published", "count", len(records))
	}
	return nil
}

// Close closes the producer.
func (p *Publisher) Close() error { return p.producer.Close() }

func (p *Publisher) record(m *application.Message) *sarama.ProducerMessage {
	r := &sarama.ProducerMessage{
		Topic: m.Topic,
		Value: sarama.StringEncoder(m.Value),
		Headers: []sarama.RecordHeader{
			{Key: []byte(HeaderMessageType), Value: []byte(m.MessageType)},
			{Key: []byte(HeaderMessageId), Value: []byte(strconv.FormatInt(m.Id, 10))},
		},
	}
	key := m.Key
	if key == "" {
		key = p.key(m)
	}
	if key != "" {
		r.Key = sarama.StringEncoder(key)
	}
	return r
}
