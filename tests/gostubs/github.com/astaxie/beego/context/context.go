package context

import "net/http"

// Context is the request's context filters and controllers receive.
type Context struct {
	Input          *BeegoInput
	Output         *BeegoOutput
	Request        *http.Request
	ResponseWriter *Response
}

func NewContext() *Context { return &Context{Input: NewInput(), Output: NewOutput()} }

// Reset points the context at a new request and response, as the router does per request.
func (ctx *Context) Reset(rw http.ResponseWriter, r *http.Request) {
	ctx.Request = r
	ctx.ResponseWriter = &Response{ResponseWriter: rw}
	ctx.Input.Context = ctx
	ctx.Output.Context = ctx
}

func (ctx *Context) Redirect(status int, localurl string) {}

func (ctx *Context) Abort(status int, body string) {}

func (ctx *Context) WriteString(content string) {}

func (ctx *Context) GetCookie(key string) string { return "" }

func (ctx *Context) SetCookie(name string, value string, others ...interface{}) {}

// Response wraps the http.ResponseWriter.
type Response struct {
	http.ResponseWriter
	Started bool
	Status  int
}
