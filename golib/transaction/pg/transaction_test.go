package pg

import (
	"context"
	"errors"
	"net"
	"os"
	"sync"
	"testing"
	"time"

	"github.com/go-pg/pg/v9"
	"github.com/orvane/drumelib/core/application"
)

// The paths that never reach the database.
func TestWithoutDatabase(t *testing.T) {
	if err := NewPGTransactionContext(nil).StartTransaction(); !errors.Is(err, ErrNoDB) {
		t.Errorf("start without a database: %v", err)
	}
	if err := NewPGTransactionContext(nil).StartTransactionContext(context.Background()); !errors.Is(err, ErrNoDB) {
		t.Errorf("start with a context without a database: %v", err)
	}
	tc := &TransactionContext{}
	if err := tc.CommitTransaction(); !errors.Is(err, ErrNotStarted) {
		t.Errorf("commit without a transaction: %v", err)
	}
	if err := tc.RollbackTransaction(); err != nil {
		t.Errorf("rollback without a transaction: %v", err)
	}
}

// silentServer accepts connections and never answers: a database that hangs.
func silentServer(t *testing.T) string {
	t.Helper()
	l, err := net.Listen("tcp", "127.0.0.1:0")
	if err != nil {
		t.Fatal(err)
	}
	var mu sync.Mutex
	var conns []net.Conn
	go func() {
		for {
			c, err := l.Accept()
			if err != nil {
				return
			}
			mu.Lock()
			conns = append(conns, c)
			mu.Unlock()
		}
	}()
	t.Cleanup(func() {
		l.Close()
		mu.Lock()
		defer mu.Unlock()
		for _, c := range conns {
			c.Close()
		}
	})
	return l.Addr().String()
}

// A request's deadline reaches go-pg's connection: beginning a transaction on a database that
// hangs fails when the deadline passes, through application.StartTransaction as services call it.
func TestDeadlineReachesTheConnection(t *testing.T) {
	db := pg.Connect(&pg.Options{Addr: silentServer(t), MaxRetries: 0})
	defer db.Close()
	// Without a context go-pg waits for the silent server (until the cleanup closes it).
	waiting := make(chan error, 1)
	go func() { waiting <- NewPGTransactionContext(db).StartTransaction() }()
	select {
	case err := <-waiting:
		t.Fatalf("began without a deadline on a silent server: %v", err)
	case <-time.After(500 * time.Millisecond):
	}
	tc := NewPGTransactionContext(db)
	ctx, cancel := context.WithTimeout(context.Background(), 200*time.Millisecond)
	defer cancel()
	start := time.Now()
	err := application.StartTransaction(ctx, tc)
	if err == nil {
		t.Fatal("began a transaction on a silent server")
	}
	if elapsed := time.Since(start); elapsed > 5*time.Second {
		t.Errorf("took %v past a 200ms deadline", elapsed)
	}
	if tc.PgTx != nil {
		t.Error("a failed begin left a transaction")
	}
}

// On a real PostgreSQL (DRUMELIB_TEST_POSTGRES_URL, e.g. postgres://user:pw@127.0.0.1:5432/db?sslmode=disable):
// the statements of a transaction begun with a context stop at its deadline, the transaction
// carries the context, and one begun without keeps working as before.
func TestOnPostgres(t *testing.T) {
	url := os.Getenv("DRUMELIB_TEST_POSTGRES_URL")
	if url == "" {
		t.Skip("DRUMELIB_TEST_POSTGRES_URL not set")
	}
	opt, err := pg.ParseURL(url)
	if err != nil {
		t.Fatal(err)
	}
	db := pg.Connect(opt)
	defer db.Close()

	type key struct{}
	ctx, cancel := context.WithTimeout(context.WithValue(context.Background(), key{}, "request"), 300*time.Millisecond)
	defer cancel()
	tc := NewPGTransactionContext(db)
	if err := tc.StartTransactionContext(ctx); err != nil {
		t.Fatal(err)
	}
	if tc.PgTx.Context().Value(key{}) != "request" {
		t.Error("the transaction does not carry the request's context")
	}
	start := time.Now()
	_, err = tc.PgTx.Exec("SELECT pg_sleep(5)")
	if err == nil || time.Since(start) > 3*time.Second {
		t.Errorf("a 5s statement under a 300ms deadline: %v after %v", err, time.Since(start))
	}
	_ = tc.RollbackTransaction()

	plain := NewPGTransactionContext(db)
	if err := plain.StartTransaction(); err != nil {
		t.Fatal(err)
	}
	var one int
	if _, err := plain.PgTx.QueryOne(pg.Scan(&one), "SELECT 1"); err != nil || one != 1 {
		t.Errorf("SELECT 1: %d, %v", one, err)
	}
	if err := plain.CommitTransaction(); err != nil {
		t.Error(err)
	}
}
