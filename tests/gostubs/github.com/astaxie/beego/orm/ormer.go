package orm

type Ormer interface {
	Insert(md interface{}) (int64, error)
	Update(md interface{}, cols ...string) (int64, error)
	Delete(md interface{}, cols ...string) (int64, error)
	QueryTable(ptrStructOrTableName interface{}) QuerySeter
	Begin() error
	Commit() error
	Rollback() error
}

type QuerySeter interface {
	Filter(string, ...interface{}) QuerySeter
	Offset(offset interface{}) QuerySeter
	Limit(limit interface{}, args ...interface{}) QuerySeter
	OrderBy(exprs ...string) QuerySeter
	Count() (int64, error)
	All(container interface{}, cols ...string) (int64, error)
	One(container interface{}, cols ...string) error
}

func NewOrm() Ormer { return nil }

func RegisterModel(models ...interface{}) {}
