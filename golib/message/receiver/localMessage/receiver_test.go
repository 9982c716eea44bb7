package localMessage

import (
	"errors"
	"fmt"
	"strings"
	"sync"
	"testing"
	"time"

	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/message/localstore"
	publisher "github.com/orvane/drumelib/message/publisher/localMessage"
)

type upperConverter struct{}

func (upperConverter) Convert(m *application.Message) (*application.Message, error) {
	out := *m
	out.Value = strings.ToUpper(m.Value)
	return &out, nil
}

// newPair returns a publisher and a receiver on one memory store with the given options.
func newPair(t *testing.T, options map[string]interface{}) (*localstore.MemoryStore, *publisher.Publisher, *Receiver) {
	t.Helper()
	store := localstore.NewMemoryStore()
	all := map[string]interface{}{localstore.OptionStore: store}
	for k, v := range options {
		all[k] = v
	}
	pub, err := publisher.NewPublisher(localstore.StoreTypeMemory, all)
	if err != nil {
		t.Fatal(err)
	}
	r, err := NewReceiver("", nil, localstore.StoreTypeMemory, all)
	if err != nil {
		t.Fatal(err)
	}
	return store, pub, r
}

func publish(t *testing.T, pub application.MessagePublisher, types ...string) {
	t.Helper()
	var messages []*application.Message
	for i, ty := range types {
		messages = append(messages, &application.Message{MessageType: ty, Value: fmt.Sprint(i)})
	}
	if err := pub.PublishMessages(messages, nil); err != nil {
		t.Fatal(err)
	}
}

// A converter, a retried message delivered on its second attempt, a duplicate handler refused.
func TestPublishAndDeliver(t *testing.T) {
	store := localstore.NewMemoryStore()
	options := map[string]interface{}{localstore.OptionStore: store, OptionBatchSize: 10, OptionRetryBackoff: time.Nanosecond}
	pub, err := publisher.NewLocalMessagePublisher(localstore.StoreTypeMemory, options)
	if err != nil {
		t.Fatal(err)
	}
	recv, err := NewLocalMessageReceiver(ConverterCustom, upperConverter{}, localstore.StoreTypeMemory, options)
	if err != nil {
		t.Fatal(err)
	}
	r := recv.(*Receiver)
	var got []string
	failOnce := true
	if err := r.RegisterMessageHandler("created", func(m *application.Message) error {
		if m.Value == "FLAKY" && failOnce {
			failOnce = false
			return errors.New("try later")
		}
		got = append(got, m.Value)
		return nil
	}); err != nil {
		t.Fatal(err)
	}
	if err := r.RegisterMessageHandler("created", func(*application.Message) error { return nil }); !errors.Is(err, ErrDuplicateHandler) {
		t.Errorf("second handler: %v", err)
	}
	messages := []*application.Message{
		{MessageType: "created", Value: "a"},
		{MessageType: "created", Value: "flaky"},
		{MessageType: "created", Value: "b"},
	}
	if err := pub.PublishMessages(messages, nil); err != nil {
		t.Fatal(err)
	}
	if messages[0].Id == 0 || messages[0].Id == messages[1].Id {
		t.Errorf("ids not assigned: %d %d", messages[0].Id, messages[1].Id)
	}
	n, err := r.DeliverPending()
	if n != 2 || err == nil || !strings.Contains(err.Error(), "try later") {
		t.Errorf("first pass: %d, %v", n, err)
	}
	time.Sleep(time.Millisecond)
	if n, err := r.DeliverPending(); n != 1 || err != nil {
		t.Errorf("second pass: %d, %v", n, err)
	}
	if want := "A B FLAKY"; strings.Join(got, " ") != want {
		t.Errorf("delivered %q, want %q", strings.Join(got, " "), want)
	}
	if pending, _ := store.Pending(-1); len(pending) != 0 {
		t.Errorf("pending %v", pending)
	}
}

// Failing messages and messages without a handler at the head do not hold newer ones back:
// a pass goes past those waiting for their retry.
func TestFailuresDoNotBlockNewerMessages(t *testing.T) {
	cases := []struct {
		name  string
		stuck string // type of the messages at the head
	}{
		{"failing handler", "broken"},
		{"no handler", "unhandled"},
		{"panicking handler", "panics"},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			_, pub, r := newPair(t, map[string]interface{}{OptionBatchSize: 2, OptionRetryBackoff: time.Hour})
			var delivered []string
			r.RegisterMessageHandler("ok", func(m *application.Message) error { delivered = append(delivered, m.Value); return nil })
			r.RegisterMessageHandler("broken", func(*application.Message) error { return errors.New("down") })
			r.RegisterMessageHandler("panics", func(*application.Message) error { panic("boom") })
			publish(t, pub, c.stuck, c.stuck, "ok", "ok", "ok")
			if n, err := r.DeliverPending(); n != 0 || err == nil {
				t.Errorf("first pass: %d, %v", n, err)
			}
			if n, err := r.DeliverPending(); n != 2 || err != nil {
				t.Errorf("second pass: %d, %v", n, err)
			}
			if n, err := r.DeliverPending(); n != 1 || err != nil {
				t.Errorf("third pass: %d, %v", n, err)
			}
			if strings.Join(delivered, " ") != "2 3 4" {
				t.Errorf("delivered %v", delivered)
			}
		})
	}
}

// A message that keeps failing becomes a dead letter after the last attempt: out of the
// pending ones, in the store's dead letters, reported to OnError with the message.
func TestDeadLetters(t *testing.T) {
	cases := []struct {
		name    string
		msgType string
		want    error
	}{
		{"failing handler", "broken", errDown},
		{"no handler", "unhandled", ErrNoHandler},
		{"panicking handler", "panics", ErrHandlerPanicked},
		{"typed nil error", "typedNil", nil},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			store, pub, r := newPair(t, map[string]interface{}{OptionMaxAttempts: 3, OptionRetryBackoff: time.Nanosecond})
			r.RegisterMessageHandler("broken", func(*application.Message) error { return errDown })
			r.RegisterMessageHandler("panics", func(*application.Message) error { panic("boom") })
			r.RegisterMessageHandler("typedNil", func(*application.Message) error { var e *netError; return e })
			var reported []error
			r.OnError(func(err error) { reported = append(reported, err) })
			publish(t, pub, c.msgType)
			for pass := 1; pass <= 4; pass++ {
				time.Sleep(time.Millisecond)
				r.DeliverPending()
			}
			if len(reported) != 3 {
				t.Fatalf("reported %v", reported)
			}
			var dead *DeadLetterError
			if !errors.As(reported[2], &dead) || dead.Attempts != 3 || dead.Message.MessageType != c.msgType ||
				(c.want != nil && !errors.Is(dead, c.want)) {
				t.Errorf("last report %v", reported[2])
			}
			if errors.As(reported[1], &dead) && dead.Attempts != 3 {
				t.Errorf("second attempt reported as dead: %v", reported[1])
			}
			letters := store.DeadLetters()
			if len(letters) != 1 || letters[0].Message.Value != "0" || letters[0].Reason == "" {
				t.Errorf("dead letters %+v", letters)
			}
			if pending, _ := store.Pending(-1); len(pending) != 0 {
				t.Errorf("pending %v", pending)
			}
		})
	}
}

var errDown = errors.New("down")

type netError struct{}

func (*netError) Error() string { return "net" }

// customStore is a Store that neither claims nor keeps dead letters, whose MarkDelivered fails
// as often as told.
type customStore struct {
	*localstore.MemoryStore
	markFailures int
}

func (s *customStore) MarkDelivered(id int64) error {
	if s.markFailures > 0 {
		s.markFailures--
		return errors.New("store down")
	}
	return s.MemoryStore.MarkDelivered(id)
}

// On a store of the service's own: a delivery whose mark fails is delivered again (at least
// once), and a dead letter is dropped after it is reported.
func TestCustomStore(t *testing.T) {
	store := struct{ localstore.Store }{&customStore{MemoryStore: localstore.NewMemoryStore(), markFailures: 1}}
	options := map[string]interface{}{localstore.OptionStore: store, OptionMaxAttempts: 1}
	r, err := NewReceiver("", nil, localstore.StoreTypeCustom, options)
	if err != nil {
		t.Fatal(err)
	}
	deliveries := 0
	r.RegisterMessageHandler("ok", func(*application.Message) error { deliveries++; return nil })
	var dead *DeadLetterError
	r.OnError(func(err error) { errors.As(err, &dead) })
	store.Save([]*application.Message{{MessageType: "ok"}, {MessageType: "unhandled"}})
	if n, err := r.DeliverPending(); n != 0 || err == nil {
		t.Errorf("first pass: %d, %v", n, err)
	}
	if dead == nil || dead.Message.MessageType != "unhandled" {
		t.Errorf("dead letter %v", dead)
	}
	if n, err := r.DeliverPending(); n != 1 || err != nil || deliveries != 2 {
		t.Errorf("second pass: %d, %v, %d deliveries", n, err, deliveries)
	}
	if pending, _ := store.Pending(-1); len(pending) != 0 {
		t.Errorf("pending %v", pending)
	}
}

// Passes at once, of one receiver or of two on one store, deliver each message once.
func TestConcurrentPassesDeliverOnce(t *testing.T) {
	cases := []struct {
		name      string
		receivers int
	}{
		{"one receiver", 1},
		{"two receivers on one store", 2},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			store := localstore.NewMemoryStore()
			options := map[string]interface{}{localstore.OptionStore: store, OptionBatchSize: 3}
			var mu sync.Mutex
			count := map[int64]int{}
			var receivers []*Receiver
			for i := 0; i < c.receivers; i++ {
				r, err := NewReceiver("", nil, localstore.StoreTypeMemory, options)
				if err != nil {
					t.Fatal(err)
				}
				r.RegisterMessageHandler("t", func(m *application.Message) error {
					time.Sleep(100 * time.Microsecond)
					mu.Lock()
					defer mu.Unlock()
					count[m.Id]++
					return nil
				})
				receivers = append(receivers, r)
			}
			const messages = 60
			for i := 0; i < messages; i++ {
				store.Save([]*application.Message{{MessageType: "t"}})
			}
			var wg sync.WaitGroup
			for g := 0; g < 4; g++ {
				r := receivers[g%len(receivers)]
				wg.Add(1)
				go func() {
					defer wg.Done()
					for pending, _ := store.Pending(1); len(pending) > 0; pending, _ = store.Pending(1) {
						r.DeliverPending()
					}
				}()
			}
			wg.Wait()
			if len(count) != messages {
				t.Errorf("%d messages delivered, want %d", len(count), messages)
			}
			for id, n := range count {
				if n != 1 {
					t.Errorf("message %d delivered %d times", id, n)
				}
			}
		})
	}
}

func TestStartReceiveDeliversInBackground(t *testing.T) {
	store, _, r := newPair(t, map[string]interface{}{OptionPollInterval: time.Millisecond})
	delivered := make(chan string, 1)
	r.RegisterMessageHandler("t", func(m *application.Message) error { delivered <- m.Value; return nil })
	if err := r.StartReceive(); err != nil {
		t.Fatal(err)
	}
	defer r.Stop()
	if err := r.StartReceive(); !errors.Is(err, ErrAlreadyReceiving) {
		t.Errorf("second start: %v", err)
	}
	store.Save([]*application.Message{{MessageType: "t", Value: "v"}})
	select {
	case v := <-delivered:
		if v != "v" {
			t.Errorf("delivered %q", v)
		}
	case <-time.After(5 * time.Second):
		t.Fatal("nothing delivered")
	}
}

func TestDuplicateIds(t *testing.T) {
	cases := []struct {
		name  string
		first []int64
		then  []int64
	}{
		{"id pending already", []int64{7}, []int64{8, 7}},
		{"id twice in one batch", nil, []int64{9, 9}},
		{"id of a dead letter", []int64{5}, []int64{5}},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			store, pub, _ := newPair(t, nil)
			for _, id := range c.first {
				if err := pub.PublishMessages([]*application.Message{{Id: id, MessageType: "t"}}, nil); err != nil {
					t.Fatal(err)
				}
			}
			if c.name == "id of a dead letter" {
				store.MarkDead(5, "test")
			}
			before, _ := store.Pending(-1)
			var batch []*application.Message
			for _, id := range c.then {
				batch = append(batch, &application.Message{Id: id, MessageType: "t"})
			}
			if err := pub.PublishMessages(batch, nil); !errors.Is(err, localstore.ErrDuplicateMessage) {
				t.Errorf("got %v", err)
			}
			if after, _ := store.Pending(-1); len(after) != len(before) {
				t.Errorf("a refused batch was kept in part: %d then %d pending", len(before), len(after))
			}
		})
	}
	// New ids skip the ids given explicitly.
	store, pub, _ := newPair(t, nil)
	pub.PublishMessages([]*application.Message{{Id: 2, MessageType: "t"}}, nil)
	m := []*application.Message{{MessageType: "t"}, {MessageType: "t"}}
	if err := pub.PublishMessages(m, nil); err != nil || m[0].Id == 2 || m[1].Id == 2 || m[0].Id == m[1].Id {
		t.Errorf("ids %d %d, %v", m[0].Id, m[1].Id, err)
	}
	if pending, _ := store.Pending(-1); len(pending) != 3 {
		t.Errorf("pending %v", pending)
	}
}

func TestConstructorErrors(t *testing.T) {
	cases := []struct {
		name          string
		converterType string
		converter     MessageConverter
		storeType     string
		options       map[string]interface{}
		want          error
	}{
		{"unknown converter", "xml", nil, localstore.StoreTypeMemory, nil, ErrUnknownConverterType},
		{"custom without converter", ConverterCustom, nil, localstore.StoreTypeMemory, nil, ErrNoConverter},
		{"unknown store", "", nil, "redis", nil, localstore.ErrUnknownStoreType},
		{"memory store not shared", "", nil, localstore.StoreTypeMemory, nil, localstore.ErrBadOption},
		{"memory store of wrong type", "", nil, localstore.StoreTypeMemory, map[string]interface{}{localstore.OptionStore: "x"}, localstore.ErrBadOption},
		{"custom store missing", "", nil, localstore.StoreTypeCustom, nil, localstore.ErrBadOption},
		{"poll interval not a duration", "", nil, localstore.StoreTypeMemory, map[string]interface{}{OptionPollInterval: 5}, localstore.ErrBadOption},
		{"max attempts zero", "", nil, localstore.StoreTypeMemory, map[string]interface{}{OptionMaxAttempts: 0}, localstore.ErrBadOption},
		{"retry backoff negative", "", nil, localstore.StoreTypeMemory, map[string]interface{}{OptionRetryBackoff: -time.Second}, localstore.ErrBadOption},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			recv, err := NewLocalMessageReceiver(c.converterType, c.converter, c.storeType, c.options)
			if !errors.Is(err, c.want) || recv != nil {
				t.Errorf("got %v, %v; want %v", recv, err, c.want)
			}
		})
	}
	for _, storeType := range []string{"redis", localstore.StoreTypeMemory} {
		if pub, err := publisher.NewLocalMessagePublisher(storeType, nil); pub != nil || err == nil {
			t.Errorf("publisher on %s without a store: %v", storeType, err)
		}
	}
}
