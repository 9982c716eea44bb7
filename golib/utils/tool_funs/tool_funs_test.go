package tool_funs

import (
	"reflect"
	"testing"
	"time"
)

type Base struct {
	Offset int `json:"offset,omitempty"`
}

type command struct {
	Base
	UserId   int64     `json:"userId" valid:"Required"`
	Name     string    `json:"name,omitempty"`
	Age      int32     `json:"age,omitempty"`
	Tags     []string  `json:"tags,omitempty"`
	Since    time.Time `json:"since,omitempty"`
	Secret   string    `json:"-"`
	Dash     string    `json:"-,"`
	Untagged float32
	hidden   string
}

func TestSimpleStructToMap(t *testing.T) {
	since := time.Date(2024, 5, 1, 0, 0, 0, 0, time.UTC)
	full := command{Base: Base{Offset: 5}, UserId: 7, Name: "n", Age: 30, Tags: []string{"a"},
		Since: since, Secret: "s", Dash: "d", Untagged: 1.5, hidden: "h"}
	cases := []struct {
		name string
		in   interface{}
		want map[string]interface{}
	}{
		{"every field set", &full, map[string]interface{}{
			"offset": 5, "userId": int64(7), "name": "n", "age": int32(30), "tags": []string{"a"},
			"since": since, "-": "d", "Untagged": float32(1.5)}},
		{"zero omitempty fields left out", command{UserId: 7}, map[string]interface{}{
			"userId": int64(7), "-": "", "Untagged": float32(0)}},
		{"nil pointer", (*command)(nil), map[string]interface{}{}},
		{"not a struct", 42, map[string]interface{}{}},
		{"nil", nil, map[string]interface{}{}},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			if got := SimpleStructToMap(c.in); !reflect.DeepEqual(got, c.want) {
				t.Errorf("got  %#v\nwant %#v", got, c.want)
			}
		})
	}
}
