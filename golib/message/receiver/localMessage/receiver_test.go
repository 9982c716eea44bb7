package localMessage

import (
	"errors"
	"strings"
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

// A publisher and a receiver on one memory store: delivery, retries, types without handlers.
func TestPublishAndDeliver(t *testing.T) {
	store := localstore.NewMemoryStore()
	options := map[string]interface{}{localstore.OptionStore: store, OptionBatchSize: 10}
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
		{MessageType: "other", Value: "waits"},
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
	if n, err := r.DeliverPending(); n != 1 || err != nil {
		t.Errorf("second pass: %d, %v", n, err)
	}
	if want := "A B FLAKY"; strings.Join(got, " ") != want {
		t.Errorf("delivered %q, want %q", strings.Join(got, " "), want)
	}
	pending, _ := store.Pending(-1)
	if len(pending) != 1 || pending[0].Value != "waits" {
		t.Errorf("pending %v", pending)
	}
}

func TestStartReceiveDeliversInBackground(t *testing.T) {
	store := localstore.NewMemoryStore()
	options := map[string]interface{}{localstore.OptionStore: store, OptionPollInterval: time.Millisecond}
	recv, err := NewLocalMessageReceiver("", nil, localstore.StoreTypeMemory, options)
	if err != nil {
		t.Fatal(err)
	}
	r := recv.(*Receiver)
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
		{"memory store of wrong type", "", nil, localstore.StoreTypeMemory, map[string]interface{}{localstore.OptionStore: "x"}, localstore.ErrBadOption},
		{"custom store missing", "", nil, localstore.StoreTypeCustom, nil, localstore.ErrBadOption},
		{"poll interval not a duration", "", nil, localstore.StoreTypeMemory, map[string]interface{}{OptionPollInterval: 5}, localstore.ErrBadOption},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			if _, err := NewLocalMessageReceiver(c.converterType, c.converter, c.storeType, c.options); !errors.Is(err, c.want) {
				t.Errorf("got %v, want %v", err, c.want)
			}
		})
	}
	if _, err := publisher.NewLocalMessagePublisher("redis", nil); !errors.Is(err, localstore.ErrUnknownStoreType) {
		t.Errorf("publisher on an unknown store: %v", err)
	}
}
