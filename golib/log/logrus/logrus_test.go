package logrus

import (
	"bytes"
	"encoding/json"
	"sync"
	"testing"

	"github.com/sirupsen/logrus"
)

func newBuffered() (*LogrusLogger, *bytes.Buffer) {
	var buf bytes.Buffer
	base := logrus.New()
	base.SetOutput(&buf)
	base.SetFormatter(&logrus.JSONFormatter{DisableTimestamp: true})
	return NewLogrusLoggerFrom(base), &buf
}

func lastEntry(t *testing.T, buf *bytes.Buffer) map[string]interface{} {
	t.Helper()
	lines := bytes.Split(bytes.TrimSpace(buf.Bytes()), []byte("\n"))
	var entry map[string]interface{}
	if err := json.Unmarshal(lines[len(lines)-1], &entry); err != nil {
		t.Fatalf("not a JSON entry: %q", buf.String())
	}
	return entry
}

func TestFieldsFromKeyValuePairs(t *testing.T) {
	cases := []struct {
		name    string
		appends []interface{}
		want    map[string]interface{}
	}{
		{"pairs", []interface{}{"userId", 7, "name", "x"}, map[string]interface{}{"userId": 7.0, "name": "x"}},
		{"key not a string", []interface{}{42, "v"}, map[string]interface{}{"42": "v"}},
		{"value without key", []interface{}{"k", 1, "lonely"}, map[string]interface{}{"k": 1.0, ExtraKey: "lonely"}},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			logger, buf := newBuffered()
			logger.SetServiceName("shop")
			logger.Info("hello", c.appends...)
			entry := lastEntry(t, buf)
			if entry["msg"] != "hello" || entry["level"] != "info" || entry["service"] != "shop" {
				t.Errorf("entry %v", entry)
			}
			for k, v := range c.want {
				if entry[k] != v {
					t.Errorf("field %s = %v, want %v", k, entry[k], v)
				}
			}
		})
	}
}

func TestSetLevel(t *testing.T) {
	logger, buf := newBuffered()
	logger.SetLevel("warn")
	logger.Info("dropped")
	if buf.Len() != 0 {
		t.Fatalf("info written at level warn: %q", buf.String())
	}
	logger.SetLevel("loud")
	entry := lastEntry(t, buf)
	if entry["level"] != "warning" || entry["requested"] != "loud" {
		t.Errorf("unknown level not reported: %v", entry)
	}
	buf.Reset()
	logger.Debug("still dropped")
	if buf.Len() != 0 {
		t.Errorf("an unknown level changed the level: %q", buf.String())
	}
	logger.SetLevel("debug")
	logger.Debug("kept")
	if lastEntry(t, buf)["msg"] != "kept" {
		t.Errorf("debug not written at level debug")
	}
}

// Renaming the service while other goroutines log is no data race (run with -race).
func TestSetServiceNameWhileLogging(t *testing.T) {
	logger, buf := newBuffered()
	var wg sync.WaitGroup
	for i := 0; i < 4; i++ {
		i := i // go 1.19 semantics: one i for the whole loop
		wg.Add(2)
		go func() { defer wg.Done(); logger.Info("entry", "i", i) }()
		go func() { defer wg.Done(); logger.SetServiceName("shop"); logger.SetLevel("info") }()
	}
	wg.Wait()
	logger.Info("last")
	if entry := lastEntry(t, buf); entry["service"] != "shop" {
		t.Errorf("entry %v", entry)
	}
}
