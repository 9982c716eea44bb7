package sarama

import (
	"context"
	"errors"
	"fmt"
	"reflect"
	"sync"
	"testing"
	"time"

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

func claimOf(topics ...string) *fakeClaim {
	claim := &fakeClaim{messages: make(chan *sarama.ConsumerMessage, len(topics))}
	for i, topic := range topics {
		claim.messages <- &sarama.ConsumerMessage{Topic: topic, Offset: int64(i), Value: []byte("v")}
	}
	close(claim.messages)
	return claim
}

// errorLogger records the messages of Error; the other levels are dropped.
type errorLogger struct {
	mu     sync.Mutex
	errors []string
}

func (l *errorLogger) SetServiceName(string)        {}
func (l *errorLogger) SetLevel(string)              {}
func (l *errorLogger) Trace(string, ...interface{}) {}
func (l *errorLogger) Debug(string, ...interface{}) {}
func (l *errorLogger) Info(string, ...interface{})  {}
func (l *errorLogger) Warn(string, ...interface{})  {}
func (l *errorLogger) Fatal(string, ...interface{}) {}
func (l *errorLogger) Panic(string, ...interface{}) {}
func (l *errorLogger) Error(msg string, appends ...interface{}) {
	l.mu.Lock()
	defer l.mu.Unlock()
	l.errors = append(l.errors, fmt.Sprint(msg, appends))
}

// A record is marked only once it is handled or dead: failures are retried, and a record that
// keeps failing, panics or has no handler is reported as a dead letter and passed.
func TestConsumeClaimMarksSettledRecords(t *testing.T) {
	flakyCalls := 0
	var handled []string
	handlers := map[string]func(*sarama.ConsumerMessage) error{
		"users": func(m *sarama.ConsumerMessage) error { handled = append(handled, "users"); return nil },
		"flaky": func(m *sarama.ConsumerMessage) error {
			if flakyCalls++; flakyCalls == 1 {
				return errors.New("broker of the database down")
			}
			handled = append(handled, "flaky")
			return nil
		},
		"audit": func(m *sarama.ConsumerMessage) error { return errors.New("bad record") },
		"crash": func(m *sarama.ConsumerMessage) error { panic("boom") },
		"none":  nil,
	}
	var reported []error
	h := newGroupHandler(handlers, nil, 3, time.Millisecond, func(err error) { reported = append(reported, err) })
	if got := h.Topics(); !reflect.DeepEqual(got, []string{"audit", "crash", "flaky", "users"}) {
		t.Errorf("topics %v", got)
	}
	session := &fakeSession{ctx: context.Background()}
	if err := h.ConsumeClaim(session, claimOf("users", "flaky", "audit", "crash", "elsewhere")); err != nil {
		t.Fatal(err)
	}
	if !reflect.DeepEqual(handled, []string{"users", "flaky"}) {
		t.Errorf("handled %v", handled)
	}
	if !reflect.DeepEqual(session.marked, []int64{0, 1, 2, 3, 4}) {
		t.Errorf("marked %v", session.marked)
	}
	var dead []string
	for _, err := range reported {
		var d *DeadLetterError
		if errors.As(err, &d) {
			dead = append(dead, fmt.Sprintf("%s/%d after %d", d.Message.Topic, d.Message.Offset, d.Attempts))
		}
	}
	wantDead := []string{"audit/2 after 3", "crash/3 after 3", "elsewhere/4 after 1"}
	if !reflect.DeepEqual(dead, wantDead) {
		t.Errorf("dead letters %v, want %v", dead, wantDead)
	}
	// flaky once, audit and crash twice before they die, and the three dead letters.
	if len(reported) != 8 {
		t.Errorf("reported %v", reported)
	}
}

// A handler failing when the session ends (a rebalance, a shutdown) leaves its record
// unmarked, so the next owner of the partition gets it again: a transient failure loses
// nothing.
func TestSessionEndDuringRetriesLeavesTheRecord(t *testing.T) {
	ctx, cancel := context.WithCancel(context.Background())
	attempts := 0
	h := newGroupHandler(map[string]func(*sarama.ConsumerMessage) error{
		"users": func(*sarama.ConsumerMessage) error { attempts++; cancel(); return errors.New("database down") },
	}, nil, 5, time.Hour, func(error) {})
	session := &fakeSession{ctx: ctx}
	if err := h.ConsumeClaim(session, claimOf("users", "users")); err != nil {
		t.Fatal(err)
	}
	if len(session.marked) != 0 || attempts != 1 {
		t.Errorf("marked %v after %d attempts", session.marked, attempts)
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

// Without OnError the errors go to the logger; a nil logger is a logger that drops them.
func TestDefaultReportingAndNilLogger(t *testing.T) {
	handlers := map[string]func(*sarama.ConsumerMessage) error{"audit": func(*sarama.ConsumerMessage) error { return errors.New("bad") }}
	logger := &errorLogger{}
	h := newGroupHandler(handlers, logger, 1, time.Millisecond, nil)
	session := &fakeSession{ctx: context.Background()}
	claim := &fakeClaim{messages: make(chan *sarama.ConsumerMessage, 1)}
	claim.messages <- &sarama.ConsumerMessage{Topic: "audit", Offset: 7, Key: []byte("user-1"),
		Headers: []*sarama.RecordHeader{{Key: []byte("messageId"), Value: []byte("42")}}}
	close(claim.messages)
	h.ConsumeClaim(session, claim)
	if len(logger.errors) != 1 || logger.errors[0] != "dead letter[topic audit partition 0 offset 7 key user-1 messageId 42 attempts 1 error bad]" {
		t.Errorf("logged %q", logger.errors)
	}
	if err := NewGroupHandler(handlers, nil).ConsumeClaim(session, claimOf("audit")); err != nil {
		t.Error(err)
	}
	if err := StartConsume(" ", "g", handlers, nil); !errors.Is(err, ErrNoHosts) {
		t.Errorf("nil logger, no hosts: %v", err)
	}
}

func TestStartConsumeArguments(t *testing.T) {
	handlers := map[string]func(*sarama.ConsumerMessage) error{"t": func(*sarama.ConsumerMessage) error { return nil }}
	logger := &errorLogger{}
	if err := StartConsume(" ", "g", handlers, logger); !errors.Is(err, ErrNoHosts) || len(logger.errors) != 1 {
		t.Errorf("no hosts: %v, logged %q", err, logger.errors)
	}
	logger = &errorLogger{}
	if err := StartConsume("k:9092", "g", nil, logger); !errors.Is(err, ErrNoHandlers) || len(logger.errors) != 0 {
		t.Errorf("no handlers: %v, logged %q", err, logger.errors)
	}
}

// Through sarama's real consumer group against its mock broker, whose group coordinator is
// not available: each failed consume reaches OnError and consumption is tried again, until the
// context ends Run.
func TestRunSurfacesConsumeErrorsAndGoesOn(t *testing.T) {
	broker := sarama.NewMockBroker(t, 1)
	defer broker.Close()
	broker.SetHandlerByMap(map[string]sarama.MockResponse{
		"MetadataRequest": sarama.NewMockMetadataResponse(t).
			SetBroker(broker.Addr(), broker.BrokerID()).SetLeader("users", 0, broker.BrokerID()),
		"FindCoordinatorRequest": sarama.NewMockFindCoordinatorResponse(t).
			SetError(sarama.CoordinatorGroup, "shop", sarama.ErrConsumerCoordinatorNotAvailable),
	})
	config := DefaultConsumerConfig()
	config.ClientID = "shop-consumer"
	config.Metadata.Retry.Max, config.Metadata.Retry.Backoff = 0, time.Millisecond
	config.Consumer.Group.Rebalance.Retry.Max, config.Consumer.Group.Rebalance.Retry.Backoff = 0, time.Millisecond
	errs := make(chan error, 100)
	c, err := NewConsumer(broker.Addr(), "shop", map[string]func(*sarama.ConsumerMessage) error{
		"users": func(*sarama.ConsumerMessage) error { return nil },
	}, nil, ConsumerOptions{Config: config, ConsumeRetryBackoff: 10 * time.Millisecond, OnError: func(err error) {
		select {
		case errs <- err:
		default:
		}
	}})
	if err != nil {
		t.Fatal(err)
	}
	defer c.Close()
	ctx, cancel := context.WithCancel(context.Background())
	done := make(chan error, 1)
	go func() { done <- c.Run(ctx) }()
	for i := 0; i < 2; i++ {
		select {
		case err := <-errs:
			var ce *ConsumeError
			if !errors.As(err, &ce) || ce.Group != "shop" || !errors.Is(err, sarama.ErrConsumerCoordinatorNotAvailable) {
				t.Errorf("reported %v", err)
			}
		case err := <-done:
			t.Fatalf("Run returned %v at a consume error", err)
		case <-time.After(10 * time.Second):
			t.Fatal("no consume error reported")
		}
	}
	cancel()
	select {
	case err := <-done:
		if err != nil {
			t.Errorf("Run after cancel: %v", err)
		}
	case <-time.After(10 * time.Second):
		t.Fatal("Run did not end with its context")
	}
}
