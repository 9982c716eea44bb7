package application

import (
	"errors"
	"fmt"
	"reflect"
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
//
// The error contract: a client sees the code and a safe message (PublicMessage), never the
// text of a cause. For the server codes TRANSACTION_ERROR and INTERNAL_SERVER_ERROR the safe
// message is the code's default text, whatever the error says; for every other code (the client
// codes ARG_ERROR, BUSINESS_ERROR, RES_NO_FIND_ERROR and codes a service defines) it is Message,
// which is written for the client. The full text, cause included, is for the log.
type ServiceError struct {
	Code    int
	Message string
	cause   error
}

// Error returns the message alone: callers often pass err.Error() on to ThrowError, and a code
// in the text would be repeated at every level.
func (e *ServiceError) Error() string {
	if e == nil {
		return "<nil>"
	}
	return e.Message
}

// Unwrap returns the error ThrowError was given among its values, if any.
func (e *ServiceError) Unwrap() error {
	if e == nil {
		return nil
	}
	return e.cause
}

// ThrowError builds the error an application service returns: the code and a message made of
// msg's values separated by blanks (the code's default text when msg is empty). An error among
// msg is kept as the cause, so errors.Is and errors.As see through the ServiceError and the
// log gets the whole chain; pass the error itself, not err.Error():
//
//	return nil, application.ThrowError(application.INTERNAL_SERVER_ERROR, err)
//
// A nil value or a typed nil error (a nil *T in an error) among msg is left out.
func ThrowError(code int, msg ...interface{}) error {
	e := &ServiceError{Code: code}
	parts := make([]string, 0, len(msg))
	for _, m := range msg {
		if m == nil {
			continue
		}
		if err, ok := m.(error); ok {
			if IsNil(err) {
				continue
			}
			if e.cause == nil {
				e.cause = err
			}
		}
		parts = append(parts, fmt.Sprint(m))
	}
	e.Message = strings.Join(parts, " ")
	if len(parts) == 0 {
		e.Message = defaultMessage(code)
	}
	return e
}

// ErrorCode returns the code of the first ServiceError in err's chain.
func ErrorCode(err error) (int, bool) {
	var se *ServiceError
	if !IsNil(err) && errors.As(err, &se) && se != nil {
		return se.Code, true
	}
	return 0, false
}

// IsServerCode reports whether code says the service failed (TRANSACTION_ERROR,
// INTERNAL_SERVER_ERROR): the client is told no more than the code's default text.
func IsServerCode(code int) bool {
	return code == TRANSACTION_ERROR || code == INTERNAL_SERVER_ERROR
}

// PublicMessage returns what a client may be told of err (not nil): the code of the first
// ServiceError in its chain and that error's Message, or the code's default text for a server
// code. An error without a ServiceError, and a typed nil, is an INTERNAL_SERVER_ERROR. The
// texts of wrapping errors and of causes are never part of the message.
func PublicMessage(err error) (int, string) {
	var se *ServiceError
	if IsNil(err) || !errors.As(err, &se) || se == nil {
		return INTERNAL_SERVER_ERROR, defaultMessage(INTERNAL_SERVER_ERROR)
	}
	if IsServerCode(se.Code) || se.Message == "" {
		return se.Code, defaultMessage(se.Code)
	}
	return se.Code, se.Message
}

func defaultMessage(code int) string {
	if m, ok := defaultMessages[code]; ok {
		return m
	}
	return fmt.Sprintf("error %d", code)
}

// IsNil reports whether err is nil or a typed nil: a nil pointer (or map, slice, func,
// channel) in a non-nil error interface, which `err != nil` does not catch and whose Error
// method may panic.
func IsNil(err error) bool {
	if err == nil {
		return true
	}
	v := reflect.ValueOf(err)
	switch v.Kind() {
	case reflect.Pointer, reflect.Map, reflect.Slice, reflect.Func, reflect.Chan, reflect.Interface:
		return v.IsNil()
	}
	return false
}
