package beego

type BeegoTransactionContext struct{}

func NewBeegoTransactionContext() *BeegoTransactionContext { return &BeegoTransactionContext{} }

func (t *BeegoTransactionContext) StartTransaction() error    { return nil }
func (t *BeegoTransactionContext) CommitTransaction() error   { return nil }
func (t *BeegoTransactionContext) RollbackTransaction() error { return nil }
