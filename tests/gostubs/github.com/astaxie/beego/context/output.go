package context

// BeegoOutput writes the response.
type BeegoOutput struct {
	Context    *Context
	Status     int
	EnableGzip bool
}

func NewOutput() *BeegoOutput { return &BeegoOutput{} }

func (output *BeegoOutput) Header(key, val string) {}

func (output *BeegoOutput) Body(content []byte) error { return nil }

func (output *BeegoOutput) SetStatus(status int) {}

func (output *BeegoOutput) JSON(data interface{}, hasIndent bool, encoding bool) error { return nil }
