package context

// BeegoInput gives access to the request: router params, query, body and per-request data.
type BeegoInput struct {
	Context     *Context
	RequestBody []byte
	RunMethod   string
}

func NewInput() *BeegoInput { return &BeegoInput{} }

func (input *BeegoInput) URI() string { return "" }

func (input *BeegoInput) URL() string { return "" }

func (input *BeegoInput) Method() string { return "" }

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

func (input *BeegoInput) GetData(key interface{}) interface{} { return nil }

func (input *BeegoInput) SetData(key, val interface{}) {}

func (input *BeegoInput) Bind(dest interface{}, key string) error { return nil }
