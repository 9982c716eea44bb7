// Stand-in of beego v1.12.3's validation package.
package validation

import "regexp"

// ValidFormer is implemented by structs with their own checks, run by Valid after the tags.
type ValidFormer interface {
	Valid(*Validation)
}

// Error describes one failed check.
type Error struct {
	Message, Key, Name, Field, Tmpl string
	Value                           interface{}
	LimitValue                      interface{}
}

func (e *Error) String() string { return "" }

func (e *Error) Error() string { return "" }

// Result is what each check returns.
type Result struct {
	Error *Error
	Ok    bool
}

func (r *Result) Key(key string) *Result { return r }

func (r *Result) Message(message string, args ...interface{}) *Result { return r }

// Validation collects the errors of the checks run on it (ErrorsMap left out).
type Validation struct {
	RequiredFirst bool

	Errors []*Error
}

func (v *Validation) Clear() {}

func (v *Validation) HasErrors() bool { return false }

func (v *Validation) Error(message string, args ...interface{}) *Result { return &Result{} }

func (v *Validation) SetError(fieldName string, errMsg string) *Error { return &Error{} }

func (v *Validation) Valid(obj interface{}) (b bool, err error) { return true, nil }

func (v *Validation) RecursiveValid(objc interface{}) (bool, error) { return true, nil }

func (v *Validation) Required(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) Min(obj interface{}, min int, key string) *Result { return &Result{} }

func (v *Validation) Max(obj interface{}, max int, key string) *Result { return &Result{} }

func (v *Validation) Range(obj interface{}, min, max int, key string) *Result { return &Result{} }

func (v *Validation) MinSize(obj interface{}, min int, key string) *Result { return &Result{} }

func (v *Validation) MaxSize(obj interface{}, max int, key string) *Result { return &Result{} }

func (v *Validation) Length(obj interface{}, n int, key string) *Result { return &Result{} }

func (v *Validation) Alpha(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) Numeric(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) AlphaNumeric(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) Match(obj interface{}, regex *regexp.Regexp, key string) *Result {
	return &Result{}
}

func (v *Validation) Email(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) IP(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) Mobile(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) Tel(obj interface{}, key string) *Result { return &Result{} }

func (v *Validation) Phone(obj interface{}, key string) *Result { return &Result{} }
