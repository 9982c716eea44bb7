package sarama

import (
	"context"
	"errors"
	"fmt"
	"reflect"
	"testing"

	"github.com/IBM/sarama"
)

type fakeSession struct {
	ctx    context.Context
	marked []int64
}

func (s *fakeSession) Claims() map[string][]int32               { return nil }
func (s *fakeSession) MemberID() string                         { return "m" }
func (s *fakeSession) GenerationID() int32                      { return 1 }
func (s *fakeSession) MarkOffset(string, int32, int64, string)  {}
func (s *fakeSession) Commit()                                  {}
func (s *fakeSession) ResetOffset(string, int32, int64, string) {}
func (s *fakeSession) Context() context.Context                 { return s.ctx }
func (s *fakeSession) MarkMessage(msg *sarama.ConsumerMessage, meta string) {
	s.marked = append(s.marked, msg.Offset)
}

type fakeClaim struct{ messages chan *sarama.ConsumerMessage }

func (c *fakeClaim) Topic() string                            { return "" }
func (c *fakeClaim) Partition() int32                         { return 0 }
func (c *fakeClaim) InitialOffset() int64                     { return 0 }
func (c *fakeClaim) HighWaterMarkOffset() int64               { return 0 }
func (c *fakeClaim) Messages() <-chan *sarama.ConsumerMessage { return c.messages }

// errorLogger records the messages of Error; the other levels are dropped.
type errorLogger struct{ errors []string }

func (l *errorLogger) SetServiceName(string)        {}
func (l *errorLogger) SetLevel(string)              {}
func (l *errorLogger) Trace(string, ...interface{}) {}
func (l *errorLogger) Debug(string, ...interface{}) {}
func (l *errorLogger) Info(string, ...interface{})  {}
func (l *errorLogger) Warn(string, ...interface{})  {}
func (l *errorLogger) Fatal(string, ...interface{}) {}
func (l *errorLogger) Panic(string, ...interface{}) {}
func (l *errorLogger) Error(msg string, appends ...interface{}) {
	l.errors = append(l.errors, fmt.Sprint(msg, appends))
}

func TestConsumeClaimDispatchesByTopicAndMarksEveryRecord(t *testing.T) {
	var handled []string
	logger := &errorLogger{}
	h := NewGroupHandler(map[string]func(*sarama.ConsumerMessage) error{
		"users": func(m *sarama.ConsumerMessage) error { handled = append(handled, "users:"+string(m.Value)); return nil },
		"audit": func(m *sarama.ConsumerMessage) error { return errors.New("bad record") },
		"crash": func(m *sarama.ConsumerMessage) error { panic("boom") },
		"none":  nil,
	}, logger)
	if got := h.Topics(); !reflect.DeepEqual(got, []string{"audit", "crash", "users"}) {
		t.Errorf("topics %v", got)
	}
	claim := &fakeClaim{messages: make(chan *sarama.ConsumerMessage, 4)}
	for i, topic := range []string{"users", "audit", "crash", "elsewhere"} {
		claim.messages <- &sarama.ConsumerMessage{Topic: topic, Offset: int64(i), Value: []byte("v")}
	}
	close(claim.messages)
	session := &fakeSession{ctx: context.Background()}
	if err := h.ConsumeClaim(session, claim); err != nil {
		t.Fatal(err)
	}
	if !reflect.DeepEqual(handled, []string{"users:v"}) {
		t.Errorf("handled %v", handled)
	}
	if !reflect.DeepEqual(session.marked, []int64{0, 1, 2, 3}) {
		t.Errorf("marked %v", session.marked)
	}
	if len(logger.errors) != 3 {
		t.Errorf("logged %v", logger.errors)
	}
}

func TestConsumeClaimEndsWithSession(t *testing.T) {
	ctx, cancel := context.WithCancel(context.Background())
	cancel()
	h := NewGroupHandler(nil, &errorLogger{})
	if err := h.ConsumeClaim(&fakeSession{ctx: ctx}, &fakeClaim{messages: make(chan *sarama.ConsumerMessage)}); err != nil {
		t.Errorf("got %v", err)
	}
}

func TestStartConsumeArguments(t *testing.T) {
	handlers := map[string]func(*sarama.ConsumerMessage) error{"t": func(*sarama.ConsumerMessage) error { return nil }}
	if err := StartConsume(" ", "g", handlers, &errorLogger{}); !errors.Is(err, ErrNoHosts) {
		t.Errorf("no hosts: %v", err)
	}
	if err := StartConsume("k:9092", "g", nil, &errorLogger{}); !errors.Is(err, ErrNoHandlers) {
		t.Errorf("no handlers: %v", err)
	}
}
