package pg

import (
	"github.com/go-pg/pg/v9/orm"
	"github.com/go-pg/pg/v9/types"
)

type Tx struct{}

func (tx *Tx) Commit() error { return nil }

func (tx *Tx) Rollback() error { return nil }

func (tx *Tx) Model(model ...interface{}) *orm.Query { return &orm.Query{} }

func (tx *Tx) QueryOne(model, query interface{}, params ...interface{}) (orm.Result, error) {
	return nil, nil
}

func Scan(values ...interface{}) orm.ColumnScanner { return nil }

func Array(v interface{}) *types.Array { return types.NewArray(v) }
