package application

import (
	"errors"
	"fmt"
	"strings"
)

// Error codes of the errors application services return. They travel in the code of the web
// envelope, next to 0 for success.
const (
	TRANSACTION_ERROR     = 501
	ARG_ERROR             = 502
	INTERNAL_SERVER_ERROR = 503
	BUSINESS_ERROR        = 504
	RES_NO_FIND_ERROR     = 505
)

var defaultMessages = map[int]string{
	TRANSACTION_ERROR:     "transaction error",
	ARG_ERROR:             "invalid argument",
	INTERNAL_SERVER_ERROR: "internal server error",
	BUSINESS_ERROR:        "business rule violated",
	RES_NO_FIND_ERROR:     "resource not found",
}

// ServiceError is an error with a code for the caller of a service.
type ServiceError struct {
	Code    int
	Message string
	cause   error
}

// Error returns the message alone: callers often pass err.Error() on to ThrowError, and a code
// in the text would be repeated at every level.
func (e *ServiceError) Error() string { return e.Message }

// Unwrap returns the error ThrowError was given as its message, if any.
func (e *ServiceError) Unwrap() error { return e.cause }

// ThrowError builds the error an application service returns: the code and a message made of
// msg's values separated by blanks (the code's default text when msg is empty). An error among
// msg is kept as the cause, so errors.Is and errors.As see through the ServiceError.
func ThrowError(code int, msg ...interface{}) error {
	e := &ServiceError{Code: code}
	parts := make([]string, 0, len(msg))
	for _, m := range msg {
		if err, ok := m.(error); ok && e.cause == nil {
			e.cause = err
		}
		parts = append(parts, fmt.Sprint(m))
	}
	e.Message = strings.Join(parts, " ")
	if len(msg) == 0 {
		e.Message = defaultMessages[code]
		if e.Message == "" {
			e.Message = fmt.Sprintf("error %d", code)
		}
	}
	return e
}

// ErrorCode returns the code of the first ServiceError in err's chain.
func ErrorCode(err error) (int, bool) {
	var se *ServiceError
	if errors.As(err, &se) {
		return se.Code, true
	}
	return 0, false
}
