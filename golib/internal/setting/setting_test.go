package setting

import "testing"

func TestEnabled(t *testing.T) {
	const name = "DRUMELIB_TEST_SWITCH"
	cases := []struct {
		value string
		want  bool
	}{
		{"", false}, {"0", false}, {"false", false}, {"off", false}, {"no", false}, {"maybe", false},
		{"1", true}, {"true", true}, {"TRUE", true}, {" on ", true}, {"Yes", true},
	}
	for _, c := range cases {
		t.Setenv(name, c.value)
		if got := Enabled(name); got != c.want {
			t.Errorf("%q: %v, want %v", c.value, got, c.want)
		}
	}
}
