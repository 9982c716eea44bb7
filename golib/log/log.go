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
