// Package setting reads the library's switches from the environment. Each switch is off unless
// its variable holds a true value (1, t, true, on, yes, in any case), so a deployment that says
// nothing gets the safe behaviour.
package setting

import (
	"os"
	"strconv"
	"strings"
)

// Enabled reports whether the environment variable name turns its switch on.
func Enabled(name string) bool {
	value := strings.TrimSpace(os.Getenv(name))
	switch strings.ToLower(value) {
	case "on", "yes":
		return true
	}
	on, err := strconv.ParseBool(value)
	return err == nil && on
}
