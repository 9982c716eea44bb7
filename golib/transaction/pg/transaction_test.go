package pg

import (
	"errors"
	"testing"
)

// The paths that never reach the database.
func TestWithoutDatabase(t *testing.T) {
	if err := NewPGTransactionContext(nil).StartTransaction(); !errors.Is(err, ErrNoDB) {
		t.Errorf("start without a database: %v", err)
	}
	tc := &TransactionContext{}
	if err := tc.CommitTransaction(); !errors.Is(err, ErrNotStarted) {
		t.Errorf("commit without a transaction: %v", err)
	}
	if err := tc.RollbackTransaction(); err != nil {
		t.Errorf("rollback without a transaction: %v", err)
	}
}
