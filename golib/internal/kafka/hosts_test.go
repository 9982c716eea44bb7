package kafka

import (
	"reflect"
	"testing"
)

func TestSplitHosts(t *testing.T) {
	if got := SplitHosts(" a:1,, b:2 "); !reflect.DeepEqual(got, []string{"a:1", "b:2"}) {
		t.Errorf("SplitHosts %v", got)
	}
	if got := SplitHosts(" , "); got != nil {
		t.Errorf("SplitHosts of no host %v", got)
	}
}
