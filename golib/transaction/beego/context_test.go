package beego

import (
	"context"
	"database/sql"
	"database/sql/driver"
	"errors"
	"sync"
	"testing"
	"time"

	"github.com/astaxie/beego/orm"
	"github.com/orvane/drumelib/core/application"
)

// recordingDriver is a database/sql driver that runs no statements and records what beego's
// real ORM and database/sql ask of it: the context of each BeginTx and how transactions end.
type recordingDriver struct {
	mu    sync.Mutex
	ctxs  []context.Context
	ended []string
}

func (d *recordingDriver) Open(string) (driver.Conn, error) { return &recordingConn{d}, nil }

func (d *recordingDriver) record(ctx context.Context, end string) {
	d.mu.Lock()
	defer d.mu.Unlock()
	if ctx != nil {
		d.ctxs = append(d.ctxs, ctx)
	}
	if end != "" {
		d.ended = append(d.ended, end)
	}
}

func (d *recordingDriver) endings() []string {
	d.mu.Lock()
	defer d.mu.Unlock()
	return append([]string(nil), d.ended...)
}

type recordingConn struct{ d *recordingDriver }

func (c *recordingConn) Prepare(string) (driver.Stmt, error) { return nil, errors.New("no statements") }
func (c *recordingConn) Close() error                        { return nil }
func (c *recordingConn) Begin() (driver.Tx, error) {
	return c.BeginTx(context.Background(), driver.TxOptions{})
}
func (c *recordingConn) BeginTx(ctx context.Context, _ driver.TxOptions) (driver.Tx, error) {
	c.d.record(ctx, "")
	return recordingTx{c.d}, nil
}

type recordingTx struct{ d *recordingDriver }

func (tx recordingTx) Commit() error   { tx.d.record(nil, "commit"); return nil }
func (tx recordingTx) Rollback() error { tx.d.record(nil, "rollback"); return nil }

var (
	registerOnce sync.Once
	testDriver   = &recordingDriver{}
)

// newOrmer returns a real beego Ormer on the recording driver.
func newOrmer(t *testing.T) orm.Ormer {
	t.Helper()
	const name = "drumelib-recording"
	registerOnce.Do(func() {
		sql.Register(name, testDriver)
		if err := orm.RegisterDriver(name, orm.DRSqlite); err != nil {
			t.Fatal(err)
		}
	})
	db, err := sql.Open(name, "")
	if err != nil {
		t.Fatal(err)
	}
	t.Cleanup(func() { db.Close() })
	o, err := orm.NewOrmWithDB(name, t.Name(), db)
	if err != nil {
		t.Fatal(err)
	}
	return o
}

// The request's context reaches database/sql through beego's BeginTx; once it is done the
// transaction is rolled back and cannot commit.
func TestContextReachesDatabaseSQL(t *testing.T) {
	type key struct{}
	cases := []struct {
		name       string
		cancel     bool
		wantCommit bool
		wantEnd    string
	}{
		{"committed within its context", false, true, "commit"},
		{"context done before the commit", true, false, "rollback"},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			ctx, cancel := context.WithCancel(context.WithValue(context.Background(), key{}, c.name))
			defer cancel()
			before := len(testDriver.endings())
			tc := NewTransactionContext(newOrmer(t))
			if err := application.StartTransaction(ctx, tc); err != nil {
				t.Fatal(err)
			}
			testDriver.mu.Lock()
			got := testDriver.ctxs[len(testDriver.ctxs)-1].Value(key{})
			testDriver.mu.Unlock()
			if got != c.name {
				t.Errorf("BeginTx got the context of %v", got)
			}
			if c.cancel {
				cancel()
			}
			if err := tc.CommitTransaction(); (err == nil) != c.wantCommit {
				t.Errorf("commit: %v", err)
			}
			_ = tc.RollbackTransaction()
			deadline := time.Now().Add(5 * time.Second)
			for len(testDriver.endings()) == before && time.Now().Before(deadline) {
				time.Sleep(time.Millisecond) // database/sql rolls back a done context's transaction in its own goroutine
			}
			if ended := testDriver.endings()[before:]; len(ended) != 1 || ended[0] != c.wantEnd {
				t.Errorf("ended %v, want %s", ended, c.wantEnd)
			}
		})
	}
	if err := NewTransactionContext(nil).StartTransactionContext(context.Background()); !errors.Is(err, ErrNoOrmer) {
		t.Errorf("no ormer: %v", err)
	}
}
