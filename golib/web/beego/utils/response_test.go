package utils

import (
	"encoding/json"
	"errors"
	"fmt"
	"net/http/httptest"
	"regexp"
	"strings"
	"testing"

	"github.com/astaxie/beego/context"
	"github.com/orvane/drumelib/core/application"
)

type queryError struct{}

func (*queryError) Error() string { return "query failed" }

func TestEnvelopeAsJSON(t *testing.T) {
	notFound := application.ThrowError(application.RES_NO_FIND_ERROR, "user 7")
	dbErr := errors.New(`pq: duplicate key value violates unique constraint "users_pkey" host=10.0.0.7`)
	var typedNil *queryError
	cases := []struct {
		name     string
		response JsonResponse
		want     string
	}{
		{"data", ResponseData(nil, map[string]int{"count": 2}), `{"code":0,"data":{"count":2},"msg":"ok"}`},
		{"nil data", ResponseData(nil, nil), `{"code":0,"data":null,"msg":"ok"}`},
		{"service error", ResponseError(nil, notFound), `{"code":505,"msg":"user 7"}`},
		{"wrapped service error: the wrapping text stays out", ResponseError(nil, fmt.Errorf("get: %w", notFound)), `{"code":505,"msg":"user 7"}`},
		{"database error under a server code", ResponseError(nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, dbErr)), `{"code":503,"msg":"internal server error"}`},
		{"database text under a server code", ResponseError(nil, application.ThrowError(application.TRANSACTION_ERROR, dbErr.Error())), `{"code":501,"msg":"transaction error"}`},
		{"plain error", ResponseError(nil, dbErr), `{"code":503,"msg":"internal server error"}`},
		{"typed nil error", ResponseError(nil, typedNil), `{"code":503,"msg":"internal server error"}`},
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

func newContext(requestId string) (*context.Context, *httptest.ResponseRecorder) {
	ctx := context.NewContext()
	w := httptest.NewRecorder()
	r := httptest.NewRequest("POST", "/users", nil)
	if requestId != "" {
		r.Header.Set(HeaderRequestId, requestId)
	}
	ctx.Reset(w, r)
	return ctx, w
}

// The error stays with the request (for the response log) under the request's id.
func TestResponseErrorKeepsTheCauseForTheLog(t *testing.T) {
	cause := errors.New("pq: connection reset host=10.0.0.7")
	cases := []struct {
		name   string
		header string
		want   string // pattern of the id
	}{
		{"id from the header", "abc-123", `^abc-123$`},
		{"no header: a new id", "", `^[0-9a-f]{16}$`},
		{"unsafe header replaced", "x\ny", `^[0-9a-f]{16}$`},
		{"overlong header replaced", strings.Repeat("a", 65), `^[0-9a-f]{16}$`},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			ctx, w := newContext(c.header)
			err := application.ThrowError(application.INTERNAL_SERVER_ERROR, cause)
			ResponseError(ctx, err)
			if kept, _ := ctx.Input.GetData(ErrorKey).(error); !errors.Is(kept, cause) {
				t.Errorf("kept %v", kept)
			}
			id := RequestId(ctx)
			if !regexp.MustCompile(c.want).MatchString(id) {
				t.Errorf("id %q", id)
			}
			if got := w.Header().Get(HeaderRequestId); got != id {
				t.Errorf("response header %q, id %q", got, id)
			}
			if RequestId(ctx) != id {
				t.Error("the id changed")
			}
		})
	}
	if RequestId(nil) != "" {
		t.Error("a nil context has an id")
	}
}
