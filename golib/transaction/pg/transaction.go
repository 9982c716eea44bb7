// Package pg is the transaction context of repositories on go-pg.
package pg

import (
	"context"
	"errors"
	"fmt"

	"github.com/go-pg/pg/v9"
	"github.com/orvane/drumelib/core/application"
)

// ErrNoDB: the context was made without a database.
var ErrNoDB = errors.New("transaction context has no database")

// ErrAlreadyStarted: StartTransaction was called twice without a commit or rollback between.
var ErrAlreadyStarted = errors.New("transaction already started")

// ErrNotStarted: CommitTransaction without a running transaction.
var ErrNotStarted = errors.New("no transaction started")

// TransactionContext runs repositories in one go-pg transaction: PgTx is the running
// transaction between StartTransaction (or StartTransactionContext) and its commit or
// rollback, nil otherwise.
type TransactionContext struct {
	PgDb *pg.DB
	PgTx *pg.Tx
}

var _ application.ContextTransactionContext = (*TransactionContext)(nil)

// NewPGTransactionContext returns a context whose transactions are begun on db.
func NewPGTransactionContext(db *pg.DB) *TransactionContext {
	return &TransactionContext{PgDb: db}
}

// StartTransaction begins a transaction in the context of PgDb (context.Background() for a
// *pg.DB from pg.Connect).
func (t *TransactionContext) StartTransaction() error {
	if t.PgDb == nil {
		return ErrNoDB
	}
	return t.begin(t.PgDb)
}

// StartTransactionContext begins a transaction bound to ctx (go-pg's WithContext): BEGIN and
// every statement run through PgTx (Exec, Query, QueryOne, Model, ...), COMMIT and ROLLBACK
// included, use ctx, so its deadline bounds each read and write on the connection and a
// statement past it fails. A nil ctx is context.Background().
func (t *TransactionContext) StartTransactionContext(ctx context.Context) error {
	if t.PgDb == nil {
		return ErrNoDB
	}
	if ctx == nil {
		ctx = context.Background()
	}
	return t.begin(t.PgDb.WithContext(ctx))
}

func (t *TransactionContext) begin(db *pg.DB) error {
	if t.PgTx != nil {
		return ErrAlreadyStarted
	}
	tx, err := db.Begin()
	if err != nil {
		return fmt.Errorf("begin transaction: %w", err)
	}
	t.PgTx = tx
	return nil
}

// CommitTransaction commits the running transaction.
func (t *TransactionContext) CommitTransaction() error {
	if t.PgTx == nil {
		return ErrNotStarted
	}
	tx := t.PgTx
	t.PgTx = nil
	if err := tx.Commit(); err != nil {
		return fmt.Errorf("commit transaction: %w", err)
	}
	return nil
}

// RollbackTransaction rolls the running transaction back. Without one (after a commit, as
// in a service's deferred rollback) it does nothing.
func (t *TransactionContext) RollbackTransaction() error {
	if t.PgTx == nil {
		return nil
	}
	tx := t.PgTx
	t.PgTx = nil
	if err := tx.Rollback(); err != nil {
		return fmt.Errorf("roll back transaction: %w", err)
	}
	return nil
}
