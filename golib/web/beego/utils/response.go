// Package utils builds the JSON envelope beego controllers answer with: {"code", "msg", "data"},
// where code 0 means success and any other code is an application error code.
package utils

import (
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

// ResponseData is the success envelope carrying data. The context is not written to: the
// controller serves the envelope.
func ResponseData(ctx *context.Context, data interface{}) JsonResponse {
	return JsonResponse{KeyCode: SuccessCode, KeyMessage: SuccessMessage, KeyData: data}
}

// ResponseError is the failure envelope of err, without data. The code is that of the
// application.ServiceError in err's chain, or INTERNAL_SERVER_ERROR for an error that carries
// none; the message is err's full text. A nil err gives the success envelope without data.
func ResponseError(ctx *context.Context, err error) JsonResponse {
	if err == nil {
		return ResponseData(ctx, nil)
	}
	code, ok := application.ErrorCode(err)
	if !ok {
		code = application.INTERNAL_SERVER_ERROR
	}
	return JsonResponse{KeyCode: code, KeyMessage: err.Error()}
}
