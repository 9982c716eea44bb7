package types

type Array struct {
	v interface{}
}

func NewArray(vi interface{}) *Array { return &Array{v: vi} }
