// Stand-in of httpexpect v2.16.0: the request builders and response checkers integration tests
// chain, with the library's signatures.
package httpexpect

import "net/http"

// Reporter receives failures (*testing.T and GinkgoT() implement it).
type Reporter interface {
	Errorf(message string, args ...interface{})
}

// Logger receives log output (*testing.T and GinkgoT() implement it).
type Logger interface {
	Logf(fmt string, args ...interface{})
}

// LoggerReporter is what New takes.
type LoggerReporter interface {
	Logger
	Reporter
}

type Expect struct{}

func New(t LoggerReporter, baseURL string) *Expect { return &Expect{} }

func (e *Expect) Builder(builder func(*Request)) *Expect { return e }

func (e *Expect) Matcher(matcher func(*Response)) *Expect { return e }

func (e *Expect) Request(method, path string, pathargs ...interface{}) *Request {
	return &Request{}
}

func (e *Expect) OPTIONS(path string, pathargs ...interface{}) *Request { return &Request{} }

func (e *Expect) HEAD(path string, pathargs ...interface{}) *Request { return &Request{} }

func (e *Expect) GET(path string, pathargs ...interface{}) *Request { return &Request{} }

func (e *Expect) POST(path string, pathargs ...interface{}) *Request { return &Request{} }

func (e *Expect) PUT(path string, pathargs ...interface{}) *Request { return &Request{} }

func (e *Expect) PATCH(path string, pathargs ...interface{}) *Request { return &Request{} }

func (e *Expect) DELETE(path string, pathargs ...interface{}) *Request { return &Request{} }

type Request struct{}

func (r *Request) WithPath(key string, value interface{}) *Request { return r }

func (r *Request) WithPathObject(object interface{}) *Request { return r }

func (r *Request) WithQuery(key string, value interface{}) *Request { return r }

func (r *Request) WithQueryObject(object interface{}) *Request { return r }

func (r *Request) WithQueryString(query string) *Request { return r }

func (r *Request) WithHeaders(headers map[string]string) *Request { return r }

func (r *Request) WithHeader(k, v string) *Request { return r }

func (r *Request) WithCookie(k, v string) *Request { return r }

func (r *Request) WithBasicAuth(username, password string) *Request { return r }

func (r *Request) WithText(s string) *Request { return r }

func (r *Request) WithBytes(b []byte) *Request { return r }

func (r *Request) WithJSON(object interface{}) *Request { return r }

func (r *Request) WithForm(object interface{}) *Request { return r }

func (r *Request) WithFormField(key string, value interface{}) *Request { return r }

func (r *Request) Expect() *Response { return &Response{} }

// ContentOpts narrows the media type and charset Response.JSON accepts.
type ContentOpts struct {
	MediaType string
	Charset   string
}

type Response struct{}

func (r *Response) Raw() *http.Response { return nil }

func (r *Response) Status(status int) *Response { return r }

func (r *Response) Headers() *Object { return &Object{} }

func (r *Response) Header(header string) *String { return &String{} }

func (r *Response) Body() *String { return &String{} }

func (r *Response) NoContent() *Response { return r }

func (r *Response) ContentType(mediaType string, charset ...string) *Response { return r }

func (r *Response) JSON(options ...ContentOpts) *Value { return &Value{} }
