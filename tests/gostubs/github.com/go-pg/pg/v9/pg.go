package pg

import (
	"context"
	"errors"
	"fmt"
	"time"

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
	StartTime time.Time
	Model     interface{}
	Query     interface{}
	Params    []interface{}
	Result    Result
	Err       error
	Stash     map[interface{}]interface{}
}

// FormattedQuery is the statement with its parameters filled in (here: the query's text).
func (ev *QueryEvent) FormattedQuery() (string, error) { return fmt.Sprint(ev.Query), nil }

type QueryHook interface {
	BeforeQuery(context.Context, *QueryEvent) (context.Context, error)
	AfterQuery(context.Context, *QueryEvent) error
}

type DB struct{}

func Connect(opt *Options) *DB { return &DB{} }

func (db *DB) AddQueryHook(hook QueryHook) {}

func (db *DB) Begin() (*Tx, error) { return &Tx{}, nil }

func (db *DB) CreateTable(model interface{}, opt *orm.CreateTableOptions) error { return nil }

// ErrNoRows is returned by QueryOne and First when no row matches.
var ErrNoRows error = errors.New("pg: no rows in result set")

// Result is the outcome of a statement.
type Result = orm.Result

func (db *DB) QueryOne(model, query interface{}, params ...interface{}) (Result, error) {
	return nil, nil
}

func (db *DB) Exec(query interface{}, params ...interface{}) (res Result, err error) {
	return nil, nil
}
