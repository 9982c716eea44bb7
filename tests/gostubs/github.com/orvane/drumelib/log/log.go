package log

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
