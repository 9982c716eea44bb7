// Package log is the logging interface services write to, independent of the library behind it.
package log

// Logger writes leveled messages. The values after the message are key/value pairs that become
// the entry's fields: ("userId", 7, "name", "x"). Fatal ends the process after writing; Panic
// panics after writing.
type Logger interface {
	SetServiceName(serviceName string)
	SetLevel(level string)
	Trace(msg string, appends ...interface{})
	Debug(msg string, appends ...interface{})
	Info(msg string, appends ...interface{})
	Warn(msg string, appends ...interface{})
	Error(msg string, appends ...interface{})
	Fatal(msg string, appends ...interface{})
	Panic(msg string, appends ...interface{})
}

// Discard is a Logger that writes nothing, for a nil logger.
type Discard struct{}

var _ Logger = Discard{}

func (Discard) SetServiceName(string)        {}
func (Discard) SetLevel(string)              {}
func (Discard) Trace(string, ...interface{}) {}
func (Discard) Debug(string, ...interface{}) {}
func (Discard) Info(string, ...interface{})  {}
func (Discard) Warn(string, ...interface{})  {}
func (Discard) Error(string, ...interface{}) {}
func (Discard) Fatal(string, ...interface{}) {}
func (Discard) Panic(string, ...interface{}) {}
