package pg

import (
	"context"

	"github.com/go-pg/pg/v9/orm"
)

type Options struct {
	Network  string
	Addr     string
	User     string
	Password string
	Database string
}

type QueryEvent struct {
	Query  interface{}
	Params []interface{}
}

type QueryHook interface {
	BeforeQuery(context.Context, *QueryEvent) (context.Context, error)
	AfterQuery(context.Context, *QueryEvent) error
}

type DB struct{}

func Connect(opt *Options) *DB { return &DB{} }

func (db *DB) AddQueryHook(hook QueryHook) {}

func (db *DB) CreateTable(model interface{}, opt *orm.CreateTableOptions) error { return nil }
