package orm

type Result interface {
	RowsAffected() int
	RowsReturned() int
}

type ColumnScanner interface {
	ScanColumn(colIdx int, colName string, rd interface{}, n int) error
}

type Query struct{}

func (q *Query) Where(condition string, params ...interface{}) *Query { return q }
func (q *Query) WherePK() *Query                                       { return q }
func (q *Query) Offset(n int) *Query                                   { return q }
func (q *Query) Limit(n int) *Query                                    { return q }
func (q *Query) Order(orders ...string) *Query                         { return q }
func (q *Query) First() error                                          { return nil }
func (q *Query) Delete(values ...interface{}) (Result, error)          { return nil, nil }
func (q *Query) SelectAndCount(values ...interface{}) (count int, firstErr error) {
	return 0, nil
}
