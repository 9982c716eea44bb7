package beego

import (
	"errors"
	"reflect"
	"testing"

	"github.com/astaxie/beego/orm"
)

// recordingOrmer records the transaction calls; the rest of orm.Ormer is not used here.
type recordingOrmer struct {
	orm.Ormer
	calls     []string
	commitErr error
}

func (o *recordingOrmer) Begin() error    { o.calls = append(o.calls, "begin"); return nil }
func (o *recordingOrmer) Rollback() error { o.calls = append(o.calls, "rollback"); return nil }
func (o *recordingOrmer) Commit() error {
	o.calls = append(o.calls, "commit")
	return o.commitErr
}

func TestServiceSequences(t *testing.T) {
	boom := errors.New("boom")
	type step struct {
		op   string
		want error
	}
	cases := []struct {
		name      string
		commitErr error
		steps     []step
		calls     []string
	}{
		{"commit then deferred rollback", nil,
			[]step{{"start", nil}, {"commit", nil}, {"rollback", nil}}, []string{"begin", "commit"}},
		{"failure path", nil,
			[]step{{"start", nil}, {"rollback", nil}, {"rollback", nil}}, []string{"begin", "rollback"}},
		{"failed commit is reported and ends the transaction", boom,
			[]step{{"start", nil}, {"commit", boom}, {"rollback", nil}}, []string{"begin", "commit"}},
		{"start twice", nil,
			[]step{{"start", nil}, {"start", ErrAlreadyStarted}}, []string{"begin"}},
		{"commit without start", nil, []step{{"commit", ErrNotStarted}}, nil},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			ormer := &recordingOrmer{commitErr: c.commitErr}
			tc := NewTransactionContext(ormer)
			ops := map[string]func() error{
				"start": tc.StartTransaction, "commit": tc.CommitTransaction, "rollback": tc.RollbackTransaction,
			}
			for _, s := range c.steps {
				if err := ops[s.op](); !errors.Is(err, s.want) {
					t.Errorf("%s: %v, want %v", s.op, err, s.want)
				}
			}
			if !reflect.DeepEqual(ormer.calls, c.calls) {
				t.Errorf("calls %v, want %v", ormer.calls, c.calls)
			}
		})
	}
	if err := NewTransactionContext(nil).StartTransaction(); !errors.Is(err, ErrNoOrmer) {
		t.Errorf("no ormer: %v", err)
	}
}
