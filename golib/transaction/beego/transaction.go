// Package beego is the transaction context of repositories on beego ORM.
package beego

import (
	"context"
	"errors"
	"fmt"

	"github.com/astaxie/beego/orm"
	"github.com/orvane/drumelib/core/application"
)

// ErrNoOrmer: the context was made without an Ormer.
var ErrNoOrmer = errors.New("transaction context has no ormer")

// ErrAlreadyStarted: StartTransaction was called twice without a commit or rollback between.
var ErrAlreadyStarted = errors.New("transaction already started")

// ErrNotStarted: CommitTransaction without a running transaction.
var ErrNotStarted = errors.New("no transaction started")

// TransactionContext runs repositories in one beego ORM transaction: they query through
// Ormer, which holds the transaction between StartTransaction and its end.
type TransactionContext struct {
	Ormer   orm.Ormer
	started bool
}

var _ application.ContextTransactionContext = (*TransactionContext)(nil)

// NewTransactionContext returns a context on ormer; a fresh orm.NewOrm() per context keeps
// concurrent requests' transactions apart.
func NewTransactionContext(ormer orm.Ormer) *TransactionContext {
	return &TransactionContext{Ormer: ormer}
}

// StartTransaction begins a transaction on the Ormer.
func (t *TransactionContext) StartTransaction() error {
	return t.begin(func() error { return t.Ormer.Begin() })
}

// StartTransactionContext begins a transaction bound to ctx (beego's BeginTx, database/sql's
// BeginTx). That is as far as beego ORM v1 goes: its statements take no context, so a
// statement already running is not interrupted, but once ctx is done database/sql rolls the
// transaction back, and every later statement and the commit fail (sql.ErrTxDone). A nil ctx
// is context.Background().
func (t *TransactionContext) StartTransactionContext(ctx context.Context) error {
	if ctx == nil {
		ctx = context.Background()
	}
	return t.begin(func() error { return t.Ormer.BeginTx(ctx, nil) })
}

func (t *TransactionContext) begin(beginTx func() error) error {
	if t.Ormer == nil {
		return ErrNoOrmer
	}
	if t.started {
		return ErrAlreadyStarted
	}
	if err := beginTx(); err != nil {
		return fmt.Errorf("begin transaction: %w", err)
	}
	t.started = true
	return nil
}

// CommitTransaction commits the running transaction.
func (t *TransactionContext) CommitTransaction() error {
	if !t.started {
		return ErrNotStarted
	}
	t.started = false
	if err := t.Ormer.Commit(); err != nil {
		return fmt.Errorf("commit transaction: %w", err)
	}
	return nil
}

// RollbackTransaction rolls the running transaction back. Without one (after a commit, as
// in a service's deferred rollback) it does nothing.
func (t *TransactionContext) RollbackTransaction() error {
	if !t.started {
		return nil
	}
	t.started = false
	if err := t.Ormer.Rollback(); err != nil {
		return fmt.Errorf("roll back transaction: %w", err)
	}
	return nil
}
