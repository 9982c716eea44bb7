package filters

import (
	"errors"
	"fmt"
	"net"
	"io"
	"net/http"
	"net/http/httptest"
	"reflect"
	"strings"
	"testing"

	"github.com/astaxie/beego/context"
	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/web/beego/utils"
)

func newContext(method, body string) *context.Context {
	ctx := context.NewContext()
	ctx.Reset(httptest.NewRecorder(), httptest.NewRequest(method, "/users/7?x=1", strings.NewReader(body)))
	return ctx
}

func TestRequestBodyFilter(t *testing.T) {
	cases := []struct {
		name   string
		method string
		body   string
		copied string // beego's own copy of the body
		want   interface{}
	}{
		{"post", http.MethodPost, `{"name":"x"}`, "", []byte(`{"name":"x"}`)},
		{"put with empty body", http.MethodPut, "", "", []byte{}},
		{"get keeps nothing", http.MethodGet, "ignored", "", nil},
		{"delete keeps nothing", http.MethodDelete, "ignored", "", nil},
		{"beego's copy wins", http.MethodPatch, "", `{"a":1}`, []byte(`{"a":1}`)},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			ctx := newContext(c.method, c.body)
			if c.copied != "" {
				ctx.Input.RequestBody = []byte(c.copied)
			}
			CreateRequestBodyFilter()(ctx)
			got := ctx.Input.GetData(RequestBodyKey)
			if !reflect.DeepEqual(got, c.want) {
				t.Errorf("kept %#v, want %#v", got, c.want)
			}
			if c.want != nil && c.copied == "" {
				again, _ := io.ReadAll(ctx.Request.Body)
				if string(again) != c.body {
					t.Errorf("body read again: %q, want %q", again, c.body)
				}
			}
		})
	}
}

type entry struct {
	level  string
	msg    string
	fields map[string]interface{}
}

// recordingLogger keeps what is logged at info, warn and error level.
type recordingLogger struct{ entries []entry }

func (l *recordingLogger) SetServiceName(string)                    {}
func (l *recordingLogger) SetLevel(string)                          {}
func (l *recordingLogger) Trace(string, ...interface{})             {}
func (l *recordingLogger) Debug(string, ...interface{})             {}
func (l *recordingLogger) Fatal(string, ...interface{})             {}
func (l *recordingLogger) Panic(string, ...interface{})             {}
func (l *recordingLogger) Info(msg string, appends ...interface{})  { l.add("info", msg, appends) }
func (l *recordingLogger) Warn(msg string, appends ...interface{})  { l.add("warn", msg, appends) }
func (l *recordingLogger) Error(msg string, appends ...interface{}) { l.add("error", msg, appends) }

func (l *recordingLogger) add(level, msg string, appends []interface{}) {
	fields := map[string]interface{}{}
	for i := 0; i+1 < len(appends); i += 2 {
		fields[fmt.Sprint(appends[i])] = appends[i+1]
	}
	l.entries = append(l.entries, entry{level, msg, fields})
}

func TestLogFilters(t *testing.T) {
	long := strings.Repeat("x", MaxLoggedBody+10)
	cases := []struct {
		name     string
		method   string
		body     string
		status   int
		wantBody interface{}
		wantCode int
	}{
		{"post with body", http.MethodPost, `{"a":1}`, 201, `{"a":1}`, 201},
		{"long body cut", http.MethodPost, long, 0, long[:MaxLoggedBody] + "...", 200},
		{"get", http.MethodGet, "", 404, nil, 404},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			logger := &recordingLogger{}
			ctx := newContext(c.method, c.body)
			CreateRequestBodyFilter()(ctx)
			CreateRequstLogFilter(logger)(ctx)
			ctx.ResponseWriter.Status = c.status
			CreateResponseLogFilter(logger)(ctx)
			if len(logger.entries) != 2 {
				t.Fatalf("entries %v", logger.entries)
			}
			req, resp := logger.entries[0], logger.entries[1]
			if req.msg != "request" || req.fields["method"] != c.method || req.fields["uri"] != "/users/7?x=1" ||
				req.fields["body"] != c.wantBody {
				t.Errorf("request entry %v", req)
			}
			if resp.msg != "response" || resp.fields["status"] != c.wantCode || resp.fields["elapsed"] == nil {
				t.Errorf("response entry %v", resp)
			}
		})
	}
}

// A failed request is logged with its cause under the id the client got back; the envelope
// carries only the safe message.
func TestResponseLogCarriesTheCause(t *testing.T) {
	dbErr := errors.New(`pq: duplicate key value violates unique constraint "users_pkey" host=10.0.0.7`)
	var typedNil *net.OpError
	cases := []struct {
		name      string
		err       error
		level     string
		code      int
		errorText string
	}{
		{"server error", application.ThrowError(application.INTERNAL_SERVER_ERROR, dbErr), "error", application.INTERNAL_SERVER_ERROR, dbErr.Error()},
		{"client error", application.ThrowError(application.ARG_ERROR, "name is empty"), "info", application.ARG_ERROR, "name is empty"},
		{"typed nil", typedNil, "error", application.INTERNAL_SERVER_ERROR, "typed nil error *net.OpError"},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			logger := &recordingLogger{}
			ctx := newContext(http.MethodPost, `{}`)
			ctx.Request.Header.Set(utils.HeaderRequestId, "req-1")
			CreateRequestLogFilter(logger)(ctx)
			envelope := utils.ResponseError(ctx, c.err)
			CreateResponseLogFilter(logger)(ctx)
			if strings.Contains(fmt.Sprint(envelope), "pq:") {
				t.Errorf("envelope %v", envelope)
			}
			resp := logger.entries[len(logger.entries)-1]
			if resp.level != c.level || resp.fields["requestId"] != "req-1" || resp.fields["code"] != c.code ||
				resp.fields["error"] != c.errorText {
				t.Errorf("response entry %+v", resp)
			}
			if logger.entries[0].fields["requestId"] != "req-1" {
				t.Errorf("request entry %+v", logger.entries[0])
			}
		})
	}
}
