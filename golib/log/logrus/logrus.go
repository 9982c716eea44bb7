// Package logrus implements log.Logger with logrus.
package logrus

import (
	"fmt"
	"sync/atomic"

	"github.com/orvane/drumelib/log"
	"github.com/sirupsen/logrus"
)

// LogrusLogger writes through its own logrus.Logger, never the package-level one. It is safe
// for concurrent use, SetServiceName and SetLevel included.
type LogrusLogger struct {
	base    *logrus.Logger
	service atomic.Pointer[string]
}

var _ log.Logger = (*LogrusLogger)(nil)

// NewLogrusLogger returns a logger with logrus's defaults: text to standard error, level info.
func NewLogrusLogger() *LogrusLogger { return NewLogrusLoggerFrom(logrus.New()) }

// NewLogrusLoggerFrom writes through base, whose output, formatter and hooks the caller chose.
func NewLogrusLoggerFrom(base *logrus.Logger) *LogrusLogger { return &LogrusLogger{base: base} }

// SetServiceName adds the field "service" to every entry from now on.
func (l *LogrusLogger) SetServiceName(serviceName string) { l.service.Store(&serviceName) }

// SetLevel sets the lowest level written ("trace", "debug", "info", "warn", "error", "fatal",
// "panic"). An unknown name keeps the current level and is reported as a warning, since a
// typing error in a deployment's LOG_LEVEL should not stop the service.
func (l *LogrusLogger) SetLevel(level string) {
	parsed, err := logrus.ParseLevel(level)
	if err != nil {
		l.Warn("unknown log level ignored", "requested", level)
		return
	}
	l.base.SetLevel(parsed)
}

func (l *LogrusLogger) Trace(msg string, appends ...interface{}) {
	l.entry(appends).Trace(msg)
}

func (l *LogrusLogger) Debug(msg string, appends ...interface{}) {
	l.entry(appends).Debug(msg)
}

func (l *LogrusLogger) Info(msg string, appends ...interface{}) { l.entry(appends).Info(msg) }

func (l *LogrusLogger) Warn(msg string, appends ...interface{}) { l.entry(appends).Warn(msg) }

func (l *LogrusLogger) Error(msg string, appends ...interface{}) {
	l.entry(appends).Error(msg)
}

func (l *LogrusLogger) Fatal(msg string, appends ...interface{}) {
	l.entry(appends).Fatal(msg)
}

func (l *LogrusLogger) Panic(msg string, appends ...interface{}) {
	l.entry(appends).Panic(msg)
}

// ExtraKey is the field of a last value that has no key.
const ExtraKey = "extra"

func (l *LogrusLogger) entry(appends []interface{}) *logrus.Entry {
	fields := make(logrus.Fields, len(appends)/2+1)
	if service := l.service.Load(); service != nil && *service != "" {
		fields["service"] = *service
	}
	for i := 0; i < len(appends); i += 2 {
		if i+1 == len(appends) {
			fields[ExtraKey] = appends[i]
			break
		}
		key, ok := appends[i].(string)
		if !ok {
			key = fmt.Sprint(appends[i])
		}
		fields[key] = appends[i+1]
	}
	return l.base.WithFields(fields)
}
