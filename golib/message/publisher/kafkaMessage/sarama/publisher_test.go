package sarama

import (
	"errors"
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
	b, err := e.Encode()
	if err != nil {
		t.Fatal(err)
	}
	return string(b)
}

func TestRecords(t *testing.T) {
	fake := &fakeProducer{}
	p := &Publisher{producer: fake}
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
			err := (&Publisher{producer: fake}).PublishMessages(c.messages, nil)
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
	if got := SplitHosts(" a:1,, b:2 "); !reflect.DeepEqual(got, []string{"a:1", "b:2"}) {
		t.Errorf("SplitHosts %v", got)
	}
}
