// Package filters holds the beego filters generated services insert for every path: one keeps
// the request body for the controllers, two log each request and its response.
package filters

import (
	"bytes"
	"fmt"
	"io"
	"math"
	"net/http"
	"time"

	"github.com/astaxie/beego"
	"github.com/astaxie/beego/context"
	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/internal/setting"
	"github.com/orvane/drumelib/log"
	"github.com/orvane/drumelib/web/beego/utils"
)

// Keys of the request's data store (ctx.Input.GetData).
const (
	// RequestBodyKey holds the raw request body as []byte.
	RequestBodyKey = "requestBody"
	// RequestStartKey holds the time.Time the request log filter saw the request.
	RequestStartKey = "requestStartTime"
)

// MaxLoggedBody is how much of a request body the request log shows.
const MaxLoggedBody = 2048

// EnvLogRequestBody is the environment variable that puts request bodies in the request log
// ("1", "true", "on", ...). Bodies carry personal data and secrets, so this is for development
// and off unless asked for.
const EnvLogRequestBody = "DRUMELIB_LOG_REQUEST_BODY"

// DefaultMaxRequestBody is the largest body the request body filter reads when beego's
// MaxMemory is not set (beego's own default).
const DefaultMaxRequestBody = 64 << 20

// methodsWithBody are the methods whose body the request body filter keeps.
var methodsWithBody = map[string]bool{
	http.MethodPost: true, http.MethodPut: true, http.MethodPatch: true, http.MethodDelete: true,
}

// CreateRequestBodyFilter returns a filter that keeps the request body under RequestBodyKey:
// beego's own copy (copyrequestbody = true) when it made a non-empty one, otherwise, for POST,
// PUT, PATCH and DELETE, the body read in full (an empty slice for an empty body). The request's
// Body is replaced by a reader over the same bytes, so it can still be read. Other methods, and
// a body that cannot be read, keep nothing. A body larger than beego's MaxMemory
// (beego.BConfig.MaxMemory, DefaultMaxRequestBody when not set) is not read past that size: the
// request is answered 413 with the envelope of an ARG_ERROR, and beego runs no controller
// (insert the filter with returnOnOutput true, beego's default).
func CreateRequestBodyFilter() beego.FilterFunc {
	return func(ctx *context.Context) {
		if len(ctx.Input.RequestBody) > 0 {
			ctx.Input.SetData(RequestBodyKey, ctx.Input.RequestBody)
			return
		}
		r := ctx.Request
		if !methodsWithBody[r.Method] {
			return
		}
		body := []byte{}
		if r.Body != nil {
			limit := beego.BConfig.MaxMemory
			if limit <= 0 {
				limit = DefaultMaxRequestBody
			}
			if limit == math.MaxInt64 {
				limit--
			}
			read, err := io.ReadAll(io.LimitReader(r.Body, limit+1))
			r.Body.Close()
			if err != nil {
				return
			}
			if int64(len(read)) > limit {
				tooLarge(ctx, limit)
				return
			}
			body = append(body, read...)
		}
		r.Body = io.NopCloser(bytes.NewReader(body))
		ctx.Input.SetData(RequestBodyKey, body)
	}
}

func tooLarge(ctx *context.Context, limit int64) {
	ctx.Output.SetStatus(http.StatusRequestEntityTooLarge)
	message := fmt.Sprintf("request body larger than %d bytes", limit)
	_ = ctx.Output.JSON(utils.ResponseError(ctx, application.ThrowError(application.ARG_ERROR, message)), false, false)
}

// CreateRequestLogFilter returns a filter that gives each request its id (utils.RequestId, sent
// back in the X-Request-Id header), logs the request (id, method and URI) at info level and
// notes its start time. When EnvLogRequestBody is on, the entry also has the first
// MaxLoggedBody bytes of the body the request body filter kept.
func CreateRequestLogFilter(logger log.Logger) beego.FilterFunc {
	return func(ctx *context.Context) {
		ctx.Input.SetData(RequestStartKey, time.Now())
		fields := []interface{}{"requestId", utils.RequestId(ctx), "method", ctx.Request.Method, "uri", ctx.Request.RequestURI}
		if body, ok := ctx.Input.GetData(RequestBodyKey).([]byte); ok && len(body) > 0 && setting.Enabled(EnvLogRequestBody) {
			if len(body) > MaxLoggedBody {
				body = append(body[:MaxLoggedBody:MaxLoggedBody], "..."...)
			}
			fields = append(fields, "body", string(body))
		}
		logger.Info("request", fields...)
	}
}

// CreateRequstLogFilter is CreateRequestLogFilter under the name generated services call.
//
// Deprecated: use CreateRequestLogFilter.
func CreateRequstLogFilter(logger log.Logger) beego.FilterFunc {
	return CreateRequestLogFilter(logger)
}

// CreateResponseLogFilter returns a filter that logs each response (request id, method, URI,
// status and, after the request log filter, the time taken). A response that answered an error
// (utils.ResponseError) is logged with the envelope's code and the error's full text, cause
// included, which the client never sees: at error level for a server code, at info level for a
// client's mistake. Insert it at beego.AfterExec with returnOnOutput false, so that it runs
// after the controller has written the response.
func CreateResponseLogFilter(logger log.Logger) beego.FilterFunc {
	return func(ctx *context.Context) {
		status := http.StatusOK
		if ctx.ResponseWriter != nil && ctx.ResponseWriter.Status != 0 {
			status = ctx.ResponseWriter.Status
		}
		fields := []interface{}{"requestId", utils.RequestId(ctx), "method", ctx.Request.Method, "uri", ctx.Request.RequestURI, "status", status}
		if start, ok := ctx.Input.GetData(RequestStartKey).(time.Time); ok {
			fields = append(fields, "elapsed", time.Since(start).String())
		}
		err, failed := ctx.Input.GetData(utils.ErrorKey).(error)
		if !failed {
			logger.Info("response", fields...)
			return
		}
		code, _ := application.PublicMessage(err)
		fields = append(fields, "code", code, "error", errorText(err))
		if application.IsServerCode(code) {
			logger.Error("response", fields...)
		} else {
			logger.Info("response", fields...)
		}
	}
}

// errorText is err's text; a typed nil, whose Error method may panic, is named by its type.
func errorText(err error) string {
	if application.IsNil(err) {
		return fmt.Sprintf("typed nil error %T", err)
	}
	return err.Error()
}
