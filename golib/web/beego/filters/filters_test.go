package filters

import (
	"errors"
	"fmt"
	"io"
	"net"
	"net/http"
	"net/http/httptest"
	"reflect"
	"strings"
	"testing"

	"github.com/astaxie/beego"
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
	defer func(saved int64) { beego.BConfig.MaxMemory = saved }(beego.BConfig.MaxMemory)
	cases := []struct {
		name      string
		method    string
		body      string
		copied    string // beego's own copy of the body
		maxMemory int64
		want      interface{}
		status    int // of an answer the filter wrote, 0 for none
	}{
		{"post", http.MethodPost, `{"name":"x"}`, "", 0, []byte(`{"name":"x"}`), 0},
		{"put with empty body", http.MethodPut, "", "", 0, []byte{}, 0},
		{"patch without beego's copy", http.MethodPatch, `{"a":2}`, "", 0, []byte(`{"a":2}`), 0},
		{"delete without beego's copy", http.MethodDelete, `{"ids":[1]}`, "", 0, []byte(`{"ids":[1]}`), 0},
		{"get keeps nothing", http.MethodGet, "ignored", "", 0, nil, 0},
		{"beego's copy wins", http.MethodPatch, "", `{"a":1}`, 0, []byte(`{"a":1}`), 0},
		{"body at the limit", http.MethodPost, "12345678", "", 8, []byte("12345678"), 0},
		{"body over the limit answered 413", http.MethodPost, "123456789", "", 8, nil, http.StatusRequestEntityTooLarge},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			beego.BConfig.MaxMemory = c.maxMemory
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
			if c.status == 0 && ctx.ResponseWriter.Started {
				t.Error("the filter answered")
			}
			if c.status != 0 {
				w := ctx.ResponseWriter.ResponseWriter.(*httptest.ResponseRecorder)
				if !ctx.ResponseWriter.Started || w.Code != c.status || !strings.Contains(w.Body.String(), `"code":502`) {
					t.Errorf("answer %d %s", w.Code, w.Body.String())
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
		logBody  string // EnvLogRequestBody
		status   int
		wantBody interface{}
		wantCode int
	}{
		{"body left out by default", http.MethodPost, `{"password":"p"}`, "", 201, nil, 201},
		{"post with body logged", http.MethodPost, `{"a":1}`, "1", 201, `{"a":1}`, 201},
		{"long body cut", http.MethodPost, long, "on", 0, long[:MaxLoggedBody] + "...", 200},
		{"get", http.MethodGet, "", "1", 404, nil, 404},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			t.Setenv(EnvLogRequestBody, c.logBody)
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
			if req.msg != "request" || req.level != "info" || req.fields["method"] != c.method ||
				req.fields["uri"] != "/users/7?x=1" || req.fields["body"] != c.wantBody {
				t.Errorf("request entry %v", req)
			}
			if resp.msg != "response" || resp.level != "info" || resp.fields["status"] != c.wantCode ||
				resp.fields["elapsed"] == nil || resp.fields["requestId"] != req.fields["requestId"] {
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

// Through beego's router: PATCH and DELETE bodies reach the handler without beego's copy, and
// a body over the limit is answered 413 before any handler runs.
func TestRequestBodyFilterInBeegosRouter(t *testing.T) {
	defer func(saved int64, copyBody bool) {
		beego.BConfig.MaxMemory, beego.BConfig.CopyRequestBody = saved, copyBody
	}(beego.BConfig.MaxMemory, beego.BConfig.CopyRequestBody)
	beego.BConfig.MaxMemory, beego.BConfig.CopyRequestBody = 16, false
	cases := []struct {
		method, body string
		status       int
		handled      string
	}{
		{http.MethodPatch, `{"a":1}`, http.StatusOK, `{"a":1}`},
		{http.MethodDelete, `{"ids":[7]}`, http.StatusOK, `{"ids":[7]}`},
		{http.MethodPost, strings.Repeat("x", 17), http.StatusRequestEntityTooLarge, ""},
	}
	for _, c := range cases {
		t.Run(c.method, func(t *testing.T) {
			handled := ""
			router := beego.NewControllerRegister()
			router.InsertFilter("/*", beego.BeforeExec, CreateRequestBodyFilter())
			router.Any("/users", func(ctx *context.Context) {
				body, _ := ctx.Input.GetData(RequestBodyKey).([]byte)
				handled = string(body)
				ctx.Output.Body([]byte("done"))
			})
			w := httptest.NewRecorder()
			router.ServeHTTP(w, httptest.NewRequest(c.method, "/users", strings.NewReader(c.body)))
			if w.Code != c.status || handled != c.handled {
				t.Errorf("status %d, handled %q: %s", w.Code, handled, w.Body.String())
			}
		})
	}
}
