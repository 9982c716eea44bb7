package pg

import "github.com/go-pg/pg/v9"

type TransactionContext struct {
	PgDd *pg.DB
	PgTx *pg.Tx
}

func NewPGTransactionContext(pgDd *pg.DB) *TransactionContext {
	return &TransactionContext{PgDd: pgDd}
}

func (t *TransactionContext) StartTransaction() error    { return nil }
func (t *TransactionContext) CommitTransaction() error   { return nil }
func (t *TransactionContext) RollbackTransaction() error { return nil }
