package hooks

import (
	"bytes"
	"context"
	"net"
	"regexp"
	"testing"
	"time"

	"github.com/go-pg/pg/v9"
)

// closedAddr is a loopback address where nothing listens, so go-pg fails to connect at once.
func closedAddr(t *testing.T) string {
	t.Helper()
	l, err := net.Listen("tcp", "127.0.0.1:0")
	if err != nil {
		t.Fatal(err)
	}
	addr := l.Addr().String()
	l.Close()
	return addr
}

// The events are go-pg's own: one it builds and hands to the hook while running a statement on
// a real *pg.DB, and one built as go-pg builds it (DB, Query, Params set).
func TestAfterQueryPrintsOneLine(t *testing.T) {
	db := pg.Connect(&pg.Options{Addr: closedAddr(t), MaxRetries: 0, DialTimeout: time.Second})
	defer db.Close()
	cases := []struct {
		name string
		run  func(hook SqlGeneratePrintHook) error
		want string
	}{
		{"statement run by go-pg, failing to connect", func(hook SqlGeneratePrintHook) error {
			db := db.WithParam("unused", 0) // a copy, so the hook stays on this case
			db.AddQueryHook(hook)
			_, err := db.Exec("SELECT ?, ?", 1, "a'b")
			if err == nil {
				t.Error("the statement ran without a server")
			}
			return nil
		}, `^\[sql\] \S+ SELECT 1, 'a''b' ; error: .*refused.*\n$`},
		{"event as go-pg builds it", func(hook SqlGeneratePrintHook) error {
			event := &pg.QueryEvent{StartTime: time.Now(), DB: db, Query: "SELECT ?", Params: []interface{}{1}}
			ctx, err := hook.BeforeQuery(context.Background(), event)
			if err != nil || ctx == nil {
				t.Fatalf("BeforeQuery: %v", err)
			}
			return hook.AfterQuery(ctx, event)
		}, `^\[sql\] \S+ SELECT 1\n$`},
		{"event without a DB printed unformatted", func(hook SqlGeneratePrintHook) error {
			return hook.AfterQuery(context.Background(), &pg.QueryEvent{StartTime: time.Now(), Query: "SELECT ?"})
		}, `^\[sql\] \S+ SELECT \?\n$`},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			var out bytes.Buffer
			if err := c.run(SqlGeneratePrintHook{Writer: &out, Enabled: true}); err != nil {
				t.Fatalf("AfterQuery: %v", err)
			}
			if !regexp.MustCompile(c.want).MatchString(out.String()) {
				t.Errorf("printed %q", out.String())
			}
		})
	}
}

// Printing is off unless the hook or the environment turns it on.
func TestPrintingIsOffByDefault(t *testing.T) {
	cases := []struct {
		name    string
		enabled bool
		env     string
		prints  bool
	}{
		{"default", false, "", false},
		{"environment says no", false, "0", false},
		{"environment turns it on", false, "1", true},
		{"hook turns it on", true, "", true},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			t.Setenv(EnvLogSQL, c.env)
			var out bytes.Buffer
			hook := SqlGeneratePrintHook{Writer: &out, Enabled: c.enabled}
			if err := hook.AfterQuery(context.Background(), &pg.QueryEvent{StartTime: time.Now(), Query: "SELECT 1"}); err != nil {
				t.Fatal(err)
			}
			if printed := out.Len() > 0; printed != c.prints {
				t.Errorf("printed %q", out.String())
			}
		})
	}
}
