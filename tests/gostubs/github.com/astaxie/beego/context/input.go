package context

// BeegoInput gives access to the request: router params, query, body and per-request data.
type BeegoInput struct {
	Context     *Context
	RequestBody []byte
	RunMethod   string
	data        map[interface{}]interface{}
}

func NewInput() *BeegoInput { return &BeegoInput{data: make(map[interface{}]interface{})} }

func (input *BeegoInput) URI() string { return input.Context.Request.RequestURI }

func (input *BeegoInput) URL() string { return "" }

func (input *BeegoInput) Method() string { return input.Context.Request.Method }

func (input *BeegoInput) IsAjax() bool { return false }

func (input *BeegoInput) IP() string { return "" }

func (input *BeegoInput) Param(key string) string { return "" }

func (input *BeegoInput) Params() map[string]string { return nil }

func (input *BeegoInput) SetParam(key, val string) {}

func (input *BeegoInput) Query(key string) string { return "" }

func (input *BeegoInput) Header(key string) string { return "" }

func (input *BeegoInput) Cookie(key string) string { return "" }

func (input *BeegoInput) CopyBody(MaxMemory int64) []byte { return nil }

func (input *BeegoInput) Data() map[interface{}]interface{} { return nil }

func (input *BeegoInput) GetData(key interface{}) interface{} { return input.data[key] }

func (input *BeegoInput) SetData(key, val interface{}) {
	if input.data == nil {
		input.data = make(map[interface{}]interface{})
	}
	input.data[key] = val
}

func (input *BeegoInput) Bind(dest interface{}, key string) error { return nil }
