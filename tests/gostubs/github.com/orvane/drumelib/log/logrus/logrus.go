package logrus

import "github.com/orvane/drumelib/log"

type LogrusLogger struct{}

func NewLogrusLogger() *LogrusLogger { return &LogrusLogger{} }

func (l *LogrusLogger) SetServiceName(serviceName string)        {}
func (l *LogrusLogger) SetLevel(level string)                    {}
func (l *LogrusLogger) Trace(msg string, appends ...interface{}) {}
func (l *LogrusLogger) Debug(msg string, appends ...interface{}) {}
func (l *LogrusLogger) Info(msg string, appends ...interface{})  {}
func (l *LogrusLogger) Warn(msg string, appends ...interface{})  {}
func (l *LogrusLogger) Error(msg string, appends ...interface{}) {}
func (l *LogrusLogger) Fatal(msg string, appends ...interface{}) {}
func (l *LogrusLogger) Panic(msg string, appends ...interface{}) {}

var _ log.Logger = (*LogrusLogger)(nil)
