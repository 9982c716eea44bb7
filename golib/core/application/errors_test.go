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
