package beego

import (
	"mime/multipart"
	"net/url"

	"github.com/astaxie/beego/context"
)

// ControllerInterface is what routes accept; *Controller implements all of it, so any struct
// embedding Controller does too.
type ControllerInterface interface {
	Init(ct *context.Context, controllerName, actionName string, app interface{})
	Prepare()
	Get()
	Post()
	Delete()
	Put()
	Head()
	Patch()
	Options()
	Trace()
	Finish()
	Render() error
	XSRFToken() string
	CheckXSRFCookie() bool
	HandlerFunc(fn string) bool
	URLMapping()
}

// Controller is embedded by application controllers (only its exported data fields used here).
type Controller struct {
	Ctx  *context.Context
	Data map[interface{}]interface{}

	AppController interface{}

	TplName      string
	Layout       string
	TplExt       string
	EnableRender bool

	XSRFExpire int
	EnableXSRF bool
}

func (c *Controller) Init(ctx *context.Context, controllerName, actionName string, app interface{}) {
}

func (c *Controller) Prepare() {}

func (c *Controller) Finish() {}

func (c *Controller) Get() {}

func (c *Controller) Post() {}

func (c *Controller) Delete() {}

func (c *Controller) Put() {}

func (c *Controller) Head() {}

func (c *Controller) Patch() {}

func (c *Controller) Options() {}

func (c *Controller) Trace() {}

func (c *Controller) HandlerFunc(fnname string) bool { return false }

func (c *Controller) URLMapping() {}

func (c *Controller) Mapping(method string, fn func()) {}

func (c *Controller) Render() error { return nil }

func (c *Controller) XSRFToken() string { return "" }

func (c *Controller) CheckXSRFCookie() bool { return true }

func (c *Controller) Redirect(url string, code int) {}

func (c *Controller) Abort(code string) {}

func (c *Controller) CustomAbort(status int, body string) {}

func (c *Controller) StopRun() {}

func (c *Controller) ServeJSON(encoding ...bool) {}

func (c *Controller) ServeJSONP() {}

func (c *Controller) ServeXML() {}

func (c *Controller) Input() url.Values { return nil }

func (c *Controller) ParseForm(obj interface{}) error { return nil }

func (c *Controller) GetString(key string, def ...string) string { return "" }

func (c *Controller) GetStrings(key string, def ...[]string) []string { return nil }

func (c *Controller) GetInt(key string, def ...int) (int, error) { return 0, nil }

func (c *Controller) GetInt8(key string, def ...int8) (int8, error) { return 0, nil }

func (c *Controller) GetUint8(key string, def ...uint8) (uint8, error) { return 0, nil }

func (c *Controller) GetInt16(key string, def ...int16) (int16, error) { return 0, nil }

func (c *Controller) GetUint16(key string, def ...uint16) (uint16, error) { return 0, nil }

func (c *Controller) GetInt32(key string, def ...int32) (int32, error) { return 0, nil }

func (c *Controller) GetUint32(key string, def ...uint32) (uint32, error) { return 0, nil }

func (c *Controller) GetInt64(key string, def ...int64) (int64, error) { return 0, nil }

func (c *Controller) GetUint64(key string, def ...uint64) (uint64, error) { return 0, nil }

func (c *Controller) GetBool(key string, def ...bool) (bool, error) { return false, nil }

func (c *Controller) GetFloat(key string, def ...float64) (float64, error) { return 0, nil }

func (c *Controller) GetFile(key string) (multipart.File, *multipart.FileHeader, error) {
	return nil, nil, nil
}

func (c *Controller) IsAjax() bool { return false }
