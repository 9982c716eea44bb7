package application

import (
	"context"
	"testing"
)

type plainContext struct{ started string }

func (p *plainContext) StartTransaction() error    { p.started = "plain"; return nil }
func (p *plainContext) CommitTransaction() error   { return nil }
func (p *plainContext) RollbackTransaction() error { return nil }

type contextContext struct{ plainContext }

func (c *contextContext) StartTransactionContext(ctx context.Context) error {
	c.started = "with context"
	return nil
}

func TestStartTransaction(t *testing.T) {
	plain, withCtx, nilCtx := &plainContext{}, &contextContext{}, &contextContext{}
	cases := []struct {
		name string
		ctx  context.Context
		tc   TransactionContext
		got  *string
		want string
	}{
		{"a transaction context that takes no context", context.Background(), plain, &plain.started, "plain"},
		{"one that takes a context", context.Background(), withCtx, &withCtx.started, "with context"},
		{"nil context", nil, nilCtx, &nilCtx.started, "plain"},
	}
	for _, c := range cases {
		if err := StartTransaction(c.ctx, c.tc); err != nil || *c.got != c.want {
			t.Errorf("%s: started %q, %v", c.name, *c.got, err)
		}
	}
}
