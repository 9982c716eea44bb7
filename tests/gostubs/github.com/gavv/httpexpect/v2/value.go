package httpexpect

// Value wraps a decoded JSON value of any kind.
type Value struct{}

func (v *Value) Raw() interface{} { return nil }

func (v *Value) Object() *Object { return &Object{} }

func (v *Value) Array() *Array { return &Array{} }

func (v *Value) String() *String { return &String{} }

func (v *Value) Number() *Number { return &Number{} }

func (v *Value) Boolean() *Boolean { return &Boolean{} }

func (v *Value) Null() *Value { return v }

func (v *Value) NotNull() *Value { return v }

func (v *Value) Equal(value interface{}) *Value { return v }

func (v *Value) NotEqual(value interface{}) *Value { return v }

// Object wraps a JSON object.
type Object struct{}

func (o *Object) Raw() map[string]interface{} { return nil }

func (o *Object) Keys() *Array { return &Array{} }

func (o *Object) Values() *Array { return &Array{} }

func (o *Object) Value(key string) *Value { return &Value{} }

func (o *Object) Empty() *Object { return o }

func (o *Object) NotEmpty() *Object { return o }

func (o *Object) Equal(value interface{}) *Object { return o }

func (o *Object) NotEqual(value interface{}) *Object { return o }

func (o *Object) ContainsKey(key string) *Object { return o }

func (o *Object) NotContainsKey(key string) *Object { return o }

func (o *Object) ContainsMap(value interface{}) *Object { return o }

func (o *Object) NotContainsMap(value interface{}) *Object { return o }

// Deprecated in the library (kept there, with this signature).
func (o *Object) ValueEqual(key string, value interface{}) *Object { return o }

// Deprecated in the library (kept there, with this signature).
func (o *Object) ValueNotEqual(key string, value interface{}) *Object { return o }

// Array wraps a JSON array.
type Array struct{}

func (a *Array) Raw() []interface{} { return nil }

func (a *Array) Length() *Number { return &Number{} }

func (a *Array) Element(index int) *Value { return &Value{} }

func (a *Array) Empty() *Array { return a }

func (a *Array) NotEmpty() *Array { return a }

func (a *Array) Equal(value interface{}) *Array { return a }

func (a *Array) NotEqual(value interface{}) *Array { return a }

// Number wraps a JSON number.
type Number struct{}

func (n *Number) Raw() float64 { return 0 }

func (n *Number) Equal(value interface{}) *Number { return n }

func (n *Number) NotEqual(value interface{}) *Number { return n }

func (n *Number) Gt(value interface{}) *Number { return n }

func (n *Number) Ge(value interface{}) *Number { return n }

func (n *Number) Lt(value interface{}) *Number { return n }

func (n *Number) Le(value interface{}) *Number { return n }

func (n *Number) InRange(min, max interface{}) *Number { return n }

// String wraps a JSON string.
type String struct{}

func (s *String) Raw() string { return "" }

func (s *String) Empty() *String { return s }

func (s *String) NotEmpty() *String { return s }

func (s *String) Equal(value string) *String { return s }

func (s *String) NotEqual(value string) *String { return s }

func (s *String) Contains(value string) *String { return s }

func (s *String) NotContains(value string) *String { return s }

// Boolean wraps a JSON boolean.
type Boolean struct{}

func (b *Boolean) Raw() bool { return false }

func (b *Boolean) Equal(value bool) *Boolean { return b }

func (b *Boolean) NotEqual(value bool) *Boolean { return b }

func (b *Boolean) True() *Boolean { return b }

func (b *Boolean) False() *Boolean { return b }
