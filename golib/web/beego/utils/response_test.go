package utils

import (
	"encoding/json"
	"errors"
	"fmt"
	"testing"

	"github.com/orvane/drumelib/core/application"
)

func TestEnvelopeAsJSON(t *testing.T) {
	notFound := application.ThrowError(application.RES_NO_FIND_ERROR, "user 7")
	cases := []struct {
		name     string
		response JsonResponse
		want     string
	}{
		{"data", ResponseData(nil, map[string]int{"count": 2}), `{"code":0,"data":{"count":2},"msg":"ok"}`},
		{"nil data", ResponseData(nil, nil), `{"code":0,"data":null,"msg":"ok"}`},
		{"service error", ResponseError(nil, notFound), `{"code":505,"msg":"user 7"}`},
		{"wrapped service error", ResponseError(nil, fmt.Errorf("get: %w", notFound)), `{"code":505,"msg":"get: user 7"}`},
		{"plain error", ResponseError(nil, errors.New("disk full")), `{"code":503,"msg":"disk full"}`},
		{"nil error", ResponseError(nil, nil), `{"code":0,"data":null,"msg":"ok"}`},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			got, err := json.Marshal(c.response)
			if err != nil {
				t.Fatal(err)
			}
			if string(got) != c.want {
				t.Errorf("got %s, want %s", got, c.want)
			}
		})
	}
}
