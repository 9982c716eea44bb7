package hooks

import (
	"bytes"
	"context"
	"errors"
	"regexp"
	"testing"
	"time"

	"github.com/go-pg/pg/v9"
)

func TestAfterQueryPrintsOneLine(t *testing.T) {
	cases := []struct {
		name string
		err  error
		want string
	}{
		{"success", nil, `^\[sql\] \S+ SELECT 1\n$`},
		{"failure", errors.New("relation missing"), `^\[sql\] \S+ SELECT 1 ; error: relation missing\n$`},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			var out bytes.Buffer
			hook := SqlGeneratePrintHook{Writer: &out}
			event := &pg.QueryEvent{StartTime: time.Now(), Query: "SELECT 1", Err: c.err}
			ctx, err := hook.BeforeQuery(context.Background(), event)
			if err != nil || ctx == nil {
				t.Fatalf("BeforeQuery: %v", err)
			}
			if err := hook.AfterQuery(ctx, event); err != nil {
				t.Fatalf("AfterQuery: %v", err)
			}
			if !regexp.MustCompile(c.want).MatchString(out.String()) {
				t.Errorf("printed %q", out.String())
			}
		})
	}
}
