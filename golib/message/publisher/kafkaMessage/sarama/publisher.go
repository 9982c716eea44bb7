// Package sarama publishes messages to Kafka with a sarama synchronous producer.
package sarama

import (
	"errors"
	"fmt"
	"strconv"
	"strings"

	"github.com/IBM/sarama"
	"github.com/orvane/drumelib/core/application"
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

// Publisher sends each message to its Topic, keyed by its MessageType (so that messages of one
// type keep their order within a partition), the Value as the record's value and the type and
// id as headers.
type Publisher struct {
	producer producer
	logger   log.Logger
}

var _ application.MessagePublisher = (*Publisher)(nil)

// NewKafkaSaramaMessagePublisher connects a producer to kafkaHosts, a comma-separated list of
// host:port. A publish waits for all in-sync replicas.
func NewKafkaSaramaMessagePublisher(kafkaHosts string, logger log.Logger) (application.MessagePublisher, error) {
	hosts := SplitHosts(kafkaHosts)
	if len(hosts) == 0 {
		return nil, ErrNoHosts
	}
	config := sarama.NewConfig()
	config.Producer.Return.Successes = true // a SyncProducer needs it
	config.Producer.RequiredAcks = sarama.WaitForAll
	p, err := sarama.NewSyncProducer(hosts, config)
	if err != nil {
		return nil, fmt.Errorf("connect Kafka producer to %s: %w", kafkaHosts, err)
	}
	return &Publisher{producer: p, logger: logger}, nil
}

// SplitHosts turns "a:9092, b:9092" into its hosts, dropping empty entries.
func SplitHosts(kafkaHosts string) []string {
	var hosts []string
	for _, h := range strings.Split(kafkaHosts, ",") {
		if h = strings.TrimSpace(h); h != "" {
			hosts = append(hosts, h)
		}
	}
	return hosts
}

// PublishMessages sends the messages in one batch; nothing is sent when one has no topic. The
// options are not used.
func (p *Publisher) PublishMessages(messages []*application.Message, option map[string]interface{}) error {
	records := make([]*sarama.ProducerMessage, 0, len(messages))
	for i, m := range messages {
		if m == nil {
			return fmt.Errorf("message %d is nil", i)
		}
		if m.Topic == "" {
			return fmt.Errorf("message %d (%s): %w", i, m.MessageType, ErrNoTopic)
		}
		records = append(records, record(m))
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

func record(m *application.Message) *sarama.ProducerMessage {
	return &sarama.ProducerMessage{
		Topic: m.Topic,
		Key:   sarama.StringEncoder(m.MessageType),
		Value: sarama.StringEncoder(m.Value),
		Headers: []sarama.RecordHeader{
			{Key: []byte(HeaderMessageType), Value: []byte(m.MessageType)},
			{Key: []byte(HeaderMessageId), Value: []byte(strconv.FormatInt(m.Id, 10))},
		},
	}
}
