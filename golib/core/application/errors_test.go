package application

import (
	"errors"
	"fmt"
	"io"
	"testing"
)

func TestThrowError(t *testing.T) {
	cases := []struct {
		name    string
		code    int
		msg     []interface{}
		message string
		cause   error
	}{
		{"one text", ARG_ERROR, []interface{}{"name  name Can not be empty"}, "name  name Can not be empty", nil},
		{"several values", BUSINESS_ERROR, []interface{}{"user", 7, "frozen"}, "user 7 frozen", nil},
		{"no message", RES_NO_FIND_ERROR, nil, "resource not found", nil},
		{"unknown code, no message", 599, nil, "error 599", nil},
		{"error kept as cause", INTERNAL_SERVER_ERROR, []interface{}{io.EOF}, "EOF", io.EOF},
		{"typed nil left out", ARG_ERROR, []interface{}{typedNil()}, "invalid argument", nil},
		{"nil error left out", ARG_ERROR, []interface{}{"bad", error(nil)}, "bad", nil},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			err := ThrowError(c.code, c.msg...)
			if err.Error() != c.message {
				t.Errorf("message %q, want %q", err.Error(), c.message)
			}
			wrapped := fmt.Errorf("handling request: %w", err)
			if code, ok := ErrorCode(wrapped); !ok || code != c.code {
				t.Errorf("ErrorCode = %d, %v; want %d", code, ok, c.code)
			}
			if c.cause != nil && !errors.Is(wrapped, c.cause) {
				t.Errorf("cause %v not in the chain", c.cause)
			}
		})
	}
	if _, ok := ErrorCode(errors.New("plain")); ok {
		t.Error("a plain error has a code")
	}
}

type pathError struct{ path string }

func (e *pathError) Error() string { return "open " + e.path }

// typedNil is the classic mistake: a nil *pathError returned as a non-nil error.
func typedNil() error {
	var e *pathError
	return e
}

// The client is told the code and a safe text; database text never reaches it.
func TestPublicMessage(t *testing.T) {
	dbErr := errors.New(`pq: duplicate key value violates unique constraint "users_pkey" host=10.0.0.7`)
	cases := []struct {
		name string
		err  error
		code int
		msg  string
	}{
		{"server code hides its cause", ThrowError(INTERNAL_SERVER_ERROR, dbErr), INTERNAL_SERVER_ERROR, "internal server error"},
		{"server code hides a cause passed as text", ThrowError(TRANSACTION_ERROR, dbErr.Error()), TRANSACTION_ERROR, "transaction error"},
		{"client code keeps its message", ThrowError(ARG_ERROR, "name must not be empty"), ARG_ERROR, "name must not be empty"},
		{"wrapping text is not shown", fmt.Errorf("load user: %w", ThrowError(RES_NO_FIND_ERROR, "user 7")), RES_NO_FIND_ERROR, "user 7"},
		{"service-defined code keeps its message", ThrowError(10001, "balance too low"), 10001, "balance too low"},
		{"plain error", dbErr, INTERNAL_SERVER_ERROR, "internal server error"},
		{"typed nil", typedNil(), INTERNAL_SERVER_ERROR, "internal server error"},
		{"typed nil ServiceError", (*ServiceError)(nil), INTERNAL_SERVER_ERROR, "internal server error"},
		{"empty message", &ServiceError{Code: BUSINESS_ERROR}, BUSINESS_ERROR, "business rule violated"},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			code, msg := PublicMessage(c.err)
			if code != c.code || msg != c.msg {
				t.Errorf("got %d %q, want %d %q", code, msg, c.code, c.msg)
			}
		})
	}
	if !errors.Is(ThrowError(INTERNAL_SERVER_ERROR, dbErr), dbErr) {
		t.Error("the cause is not in the chain")
	}
}

func TestTypedNilDoesNotPanic(t *testing.T) {
	var se *ServiceError
	if _, ok := ErrorCode(se); ok {
		t.Error("a nil *ServiceError has a code")
	}
	if _, ok := ErrorCode(fmt.Errorf("x: %w", se)); ok {
		t.Error("a wrapped nil *ServiceError has a code")
	}
	if se.Error() != "<nil>" || se.Unwrap() != nil {
		t.Error("nil receiver")
	}
	if !IsNil(typedNil()) || !IsNil(nil) || IsNil(io.EOF) {
		t.Error("IsNil")
	}
}
