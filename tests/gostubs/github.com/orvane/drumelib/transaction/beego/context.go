package beego

import "github.com/astaxie/beego/orm"

// The transaction context repositories work in: its Ormer runs their queries.
type TransactionContext struct {
	Ormer orm.Ormer
}
