// Package hooks holds go-pg query hooks.
package hooks

import (
	"context"
	"fmt"
	"io"
	"os"
	"time"

	"github.com/go-pg/pg/v9"
	"github.com/orvane/drumelib/internal/setting"
)

// EnvLogSQL is the environment variable that turns SQL printing on ("1", "true", "on", ...).
// Statements carry the values of the rows they write, personal data included, so printing is
// for development and off unless asked for.
const EnvLogSQL = "DRUMELIB_LOG_SQL"

// SqlGeneratePrintHook prints every statement go-pg runs, with its values, its duration and
// error, to Writer (standard output when nil), one line each:
//
//	[sql] 1.2ms SELECT ... ; error: ...
//
// It prints only when Enabled is set or the environment variable EnvLogSQL is on (read at each
// statement); otherwise it does nothing, so a service may always add it.
type SqlGeneratePrintHook struct {
	Writer  io.Writer
	Enabled bool
}

var _ pg.QueryHook = SqlGeneratePrintHook{}

// BeforeQuery lets the query run.
func (hook SqlGeneratePrintHook) BeforeQuery(c context.Context, q *pg.QueryEvent) (context.Context, error) {
	return c, nil
}

// AfterQuery prints the query with its values, as go-pg formats it with the formatter of the
// event's DB. A query that cannot be formatted is printed with the formatting error instead;
// an event without a DB (go-pg always sets one) is printed unformatted. The hook never fails
// the query.
func (hook SqlGeneratePrintHook) AfterQuery(c context.Context, q *pg.QueryEvent) error {
	if !hook.Enabled && !setting.Enabled(EnvLogSQL) {
		return nil
	}
	w := hook.Writer
	if w == nil {
		w = os.Stdout
	}
	var query string
	var err error
	if q.DB != nil {
		query, err = q.FormattedQuery()
	} else {
		query, err = q.UnformattedQuery()
	}
	if err != nil {
		query = fmt.Sprintf("<unformattable query: %v>", err)
	}
	line := fmt.Sprintf("[sql] %s %s", time.Since(q.StartTime).Round(time.Microsecond), query)
	if q.Err != nil {
		line += fmt.Sprintf(" ; error: %v", q.Err)
	}
	_, _ = fmt.Fprintln(w, line)
	return nil
}
