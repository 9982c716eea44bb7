// Package utils builds the JSON envelope beego controllers answer with: {"code", "msg", "data"},
// where code 0 means success and any other code is an application error code.
package utils

import (
	"crypto/rand"
	"encoding/hex"

	"github.com/astaxie/beego/context"
	"github.com/orvane/drumelib/core/application"
)

// JsonResponse is the envelope a controller puts in Data["json"] and serves.
type JsonResponse map[string]interface{}

// Envelope keys and the success values.
const (
	KeyCode    = "code"
	KeyMessage = "msg"
	KeyData    = "data"

	SuccessCode    = 0
	SuccessMessage = "ok"
)

// Keys of the request's data store (ctx.Input.GetData) the envelope and the log filters share.
const (
	// RequestIdKey holds the request id (a string), see RequestId.
	RequestIdKey = "requestId"
	// ErrorKey holds the error ResponseError answered, for the response log filter to log.
	ErrorKey = "responseError"
)

// HeaderRequestId is the header a request id comes in (from a proxy or client) and goes back in.
const HeaderRequestId = "X-Request-Id"

// maxRequestIdLength bounds a request id taken from a header.
const maxRequestIdLength = 64

// ResponseData is the success envelope carrying data. The context is not written to: the
// controller serves the envelope.
func ResponseData(ctx *context.Context, data interface{}) JsonResponse {
	return JsonResponse{KeyCode: SuccessCode, KeyMessage: SuccessMessage, KeyData: data}
}

// ResponseError is the failure envelope of err, without data: the code and the safe message
// application.PublicMessage gives (a server error says no more than "internal server error";
// the text of a database error never reaches the client). err itself is kept in ctx under
// ErrorKey, and the request gets its id (RequestId), so that the response log filter logs the
// cause with the request id. A nil err gives the success envelope without data; a typed nil is
// an internal error.
func ResponseError(ctx *context.Context, err error) JsonResponse {
	if err == nil {
		return ResponseData(ctx, nil)
	}
	code, msg := application.PublicMessage(err)
	if ctx != nil && ctx.Input != nil {
		RequestId(ctx)
		ctx.Input.SetData(ErrorKey, err)
	}
	return JsonResponse{KeyCode: code, KeyMessage: msg}
}

// RequestId returns the id of the request, giving it one on first use: the X-Request-Id header
// the request came with when it is 1 to 64 letters, digits or "-_.:", otherwise 16 random hex
// digits. The id is kept under RequestIdKey and sent back in the X-Request-Id response header.
// A nil context has no id.
func RequestId(ctx *context.Context) string {
	if ctx == nil || ctx.Input == nil {
		return ""
	}
	if id, ok := ctx.Input.GetData(RequestIdKey).(string); ok && id != "" {
		return id
	}
	id := ""
	if ctx.Request != nil {
		id = ctx.Request.Header.Get(HeaderRequestId)
	}
	if !validRequestId(id) {
		id = newRequestId()
	}
	ctx.Input.SetData(RequestIdKey, id)
	if ctx.ResponseWriter != nil && ctx.ResponseWriter.ResponseWriter != nil {
		ctx.ResponseWriter.Header().Set(HeaderRequestId, id)
	}
	return id
}

func validRequestId(id string) bool {
	if id == "" || len(id) > maxRequestIdLength {
		return false
	}
	for _, c := range id {
		switch {
		case c >= 'a' && c <= 'z', c >= 'A' && c <= 'Z', c >= '0' && c <= '9', c == '-', c == '_', c == '.', c == ':':
		default:
			return false
		}
	}
	return true
}

func newRequestId() string {
	var b [8]byte
	_, _ = rand.Read(b[:]) // never fails (crypto/rand)
	return hex.EncodeToString(b[:])
}
