package beego

import "github.com/astaxie/beego/orm"

// NewTransactionContext is the context repositories on beego ORM work in.
func NewTransactionContext(ormer orm.Ormer) *TransactionContext {
	return &TransactionContext{Ormer: ormer}
}

func (t *TransactionContext) StartTransaction() error    { return nil }
func (t *TransactionContext) CommitTransaction() error   { return nil }
func (t *TransactionContext) RollbackTransaction() error { return nil }
