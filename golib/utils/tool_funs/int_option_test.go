package tool_funs

import (
	"math"
	"testing"
)

func TestIntOption(t *testing.T) {
	cases := []struct {
		name  string
		value interface{}
		want  int
		ok    bool
	}{
		{"int", 3, 3, true},
		{"int32", int32(-4), -4, true},
		{"int64", int64(20), 20, true},
		{"uint16", uint16(7), 7, true},
		{"uint64 too large", uint64(math.MaxUint64), 0, false},
		{"string", "5", 0, false},
		{"float", 1.5, 0, false},
		{"nil", nil, 0, false},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			got, ok := IntOption(map[string]interface{}{"offset": c.value}, "offset")
			if got != c.want || ok != c.ok {
				t.Fatalf("IntOption(%v) = %d, %v; want %d, %v", c.value, got, ok, c.want, c.ok)
			}
		})
	}
	if _, ok := IntOption(map[string]interface{}{}, "offset"); ok {
		t.Fatal("a missing option was reported present")
	}
}
