package filters

import (
	"fmt"
	"io"
	"net/http"
	"net/http/httptest"
	"reflect"
	"strings"
	"testing"

	"github.com/astaxie/beego/context"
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
	msg    string
	fields map[string]interface{}
}

// recordingLogger keeps what is logged at info level.
type recordingLogger struct{ entries []entry }

func (l *recordingLogger) SetServiceName(string)        {}
func (l *recordingLogger) SetLevel(string)              {}
func (l *recordingLogger) Trace(string, ...interface{}) {}
func (l *recordingLogger) Debug(string, ...interface{}) {}
func (l *recordingLogger) Warn(string, ...interface{})  {}
func (l *recordingLogger) Error(string, ...interface{}) {}
func (l *recordingLogger) Fatal(string, ...interface{}) {}
func (l *recordingLogger) Panic(string, ...interface{}) {}
func (l *recordingLogger) Info(msg string, appends ...interface{}) {
	fields := map[string]interface{}{}
	for i := 0; i+1 < len(appends); i += 2 {
		fields[fmt.Sprint(appends[i])] = appends[i+1]
	}
	l.entries = append(l.entries, entry{msg, fields})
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
