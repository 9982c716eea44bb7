package sarama

import (
	"crypto/tls"
	"errors"
	"fmt"
	"reflect"
	"testing"

	"github.com/IBM/sarama"
	"github.com/orvane/drumelib/core/application"
)

type fakeProducer struct {
	sent [][]*sarama.ProducerMessage
	err  error
}

func (f *fakeProducer) SendMessages(msgs []*sarama.ProducerMessage) error {
	f.sent = append(f.sent, msgs)
	return f.err
}
func (f *fakeProducer) Close() error { return nil }

func text(t *testing.T, e sarama.Encoder) string {
	t.Helper()
	if e == nil {
		return "<no key>"
	}
	b, err := e.Encode()
	if err != nil {
		t.Fatal(err)
	}
	return string(b)
}

func TestRecords(t *testing.T) {
	fake := &fakeProducer{}
	p := newPublisher(fake, PublisherOptions{}, nil)
	err := p.PublishMessages([]*application.Message{
		{Id: 9, MessageType: "userCreated", Topic: "users", Value: `{"id":1}`},
		{Id: 10, MessageType: "userFrozen", Topic: "audit", Value: "x"},
	}, nil)
	if err != nil {
		t.Fatal(err)
	}
	if len(fake.sent) != 1 || len(fake.sent[0]) != 2 {
		t.Fatalf("sent %v", fake.sent)
	}
	r := fake.sent[0][0]
	if r.Topic != "users" || text(t, r.Key) != "userCreated" || text(t, r.Value) != `{"id":1}` {
		t.Errorf("record %+v", r)
	}
	wantHeaders := []sarama.RecordHeader{
		{Key: []byte("messageType"), Value: []byte("userCreated")},
		{Key: []byte("messageId"), Value: []byte("9")},
	}
	if !reflect.DeepEqual(r.Headers, wantHeaders) {
		t.Errorf("headers %v", r.Headers)
	}
	if fake.sent[0][1].Topic != "audit" {
		t.Errorf("second record %+v", fake.sent[0][1])
	}
}

func TestKeys(t *testing.T) {
	byValue := func(m *application.Message) string { return "v:" + m.Value }
	cases := []struct {
		name    string
		key     KeyFunc
		message application.Message
		want    string
	}{
		{"default: message type", nil, application.Message{MessageType: "userCreated"}, "userCreated"},
		{"the message's key wins", nil, application.Message{MessageType: "userCreated", Key: "user-7"}, "user-7"},
		{"caller's function", byValue, application.Message{MessageType: "t", Value: "42"}, "v:42"},
		{"caller's function, message's key wins", byValue, application.Message{Key: "user-7", Value: "42"}, "user-7"},
		{"no key", NoKey, application.Message{MessageType: "t"}, "<no key>"},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			fake := &fakeProducer{}
			m := c.message
			m.Topic = "users"
			if err := newPublisher(fake, PublisherOptions{Key: c.key}, nil).PublishMessages([]*application.Message{&m}, nil); err != nil {
				t.Fatal(err)
			}
			if got := text(t, fake.sent[0][0].Key); got != c.want {
				t.Errorf("key %q, want %q", got, c.want)
			}
		})
	}
}

func TestFailures(t *testing.T) {
	down := errors.New("broker down")
	cases := []struct {
		name     string
		messages []*application.Message
		sendErr  error
		want     error
		sends    int
	}{
		{"no topic: nothing sent", []*application.Message{{Topic: "t"}, {MessageType: "x"}}, nil, ErrNoTopic, 0},
		{"producer error wrapped", []*application.Message{{Topic: "t"}}, down, down, 1},
		{"empty batch", nil, nil, nil, 0},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			fake := &fakeProducer{err: c.sendErr}
			err := newPublisher(fake, PublisherOptions{}, nil).PublishMessages(c.messages, nil)
			if !errors.Is(err, c.want) || (c.want == nil) != (err == nil) {
				t.Errorf("got %v, want %v", err, c.want)
			}
			if len(fake.sent) != c.sends {
				t.Errorf("%d sends, want %d", len(fake.sent), c.sends)
			}
		})
	}
	if _, err := NewKafkaSaramaMessagePublisher(" , ", nil); !errors.Is(err, ErrNoHosts) {
		t.Errorf("no hosts: %v", err)
	}
}

// The caller's client settings are kept; what a synchronous producer needs is added to a copy.
func TestProducerConfig(t *testing.T) {
	custom := DefaultProducerConfig()
	custom.ClientID = "shop"
	custom.Net.TLS.Enable = true
	custom.Net.TLS.Config = &tls.Config{ServerName: "kafka.internal"}
	custom.Net.SASL.Enable = true
	custom.Net.SASL.User, custom.Net.SASL.Password = "svc", "secret"
	custom.Producer.Return.Successes = false
	got := producerConfig(custom)
	if got == custom || custom.Producer.Return.Successes {
		t.Error("the caller's configuration was changed")
	}
	if got.ClientID != "shop" || !got.Net.TLS.Enable || got.Net.TLS.Config.ServerName != "kafka.internal" ||
		!got.Net.SASL.Enable || got.Net.SASL.User != "svc" || !got.Producer.Return.Successes {
		t.Errorf("config %+v", got)
	}
	if err := got.Validate(); err != nil {
		t.Error(err)
	}
	if d := producerConfig(nil); d.Producer.RequiredAcks != sarama.WaitForAll || !d.Producer.Return.Successes {
		t.Errorf("default %+v", d.Producer)
	}
}

// capture wraps the real producer to see the records after sarama partitioned them.
type capture struct {
	producer
	records []*sarama.ProducerMessage
}

func (c *capture) SendMessages(msgs []*sarama.ProducerMessage) error {
	c.records = append(c.records, msgs...)
	return c.producer.SendMessages(msgs)
}

// Through sarama's real producer and partitioner, against sarama's mock broker: records keyed
// by aggregate spread over the partitions, one aggregate keeping one partition, where the
// message-type key puts them all on one.
func TestPartitionsOnABroker(t *testing.T) {
	const partitions = 4
	broker := sarama.NewMockBroker(t, 1)
	defer broker.Close()
	metadata := sarama.NewMockMetadataResponse(t).SetBroker(broker.Addr(), broker.BrokerID())
	for p := int32(0); p < partitions; p++ {
		metadata.SetLeader("users", p, broker.BrokerID())
	}
	broker.SetHandlerByMap(map[string]sarama.MockResponse{
		"MetadataRequest": metadata,
		"ProduceRequest":  sarama.NewMockProduceResponse(t),
	})
	config := DefaultProducerConfig()
	config.ClientID = "shop"
	config.Producer.Return.Successes = false // the publisher sets it
	cases := []struct {
		name          string
		withKey       bool
		wantPartition int // partitions the records land on
	}{
		{"keyed by message type", false, 1},
		{"keyed by aggregate", true, partitions},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			p, err := NewPublisher(broker.Addr(), PublisherOptions{Config: config}, nil)
			if err != nil {
				t.Fatal(err)
			}
			defer p.Close()
			seen := &capture{producer: p.producer}
			p.producer = seen
			var messages []*application.Message
			for round := 0; round < 2; round++ {
				for user := 0; user < 40; user++ {
					m := &application.Message{Id: int64(round*100 + user), MessageType: "userUpdated", Topic: "users"}
					if c.withKey {
						m.Key = fmt.Sprint("user-", user)
					}
					messages = append(messages, m)
				}
			}
			if err := p.PublishMessages(messages, nil); err != nil {
				t.Fatal(err)
			}
			used := map[int32]bool{}
			byKey := map[string]int32{}
			for _, r := range seen.records {
				used[r.Partition] = true
				k := text(t, r.Key)
				if prev, ok := byKey[k]; ok && prev != r.Partition {
					t.Errorf("key %s on partitions %d and %d", k, prev, r.Partition)
				}
				byKey[k] = r.Partition
			}
			if len(used) != c.wantPartition {
				t.Errorf("records on %d partitions, want %d", len(used), c.wantPartition)
			}
		})
	}
}
