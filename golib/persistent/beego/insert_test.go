package beego

import (
	"context"
	"database/sql"
	"database/sql/driver"
	"errors"
	"testing"

	"github.com/astaxie/beego/orm"
)

// The shapes of a generated entity and its beego model, the id given by the database.
type Shop struct {
	Id   int64
	Name string
}

type ShopModel struct {
	Id   int64  `domain:"path(Id)" orm:"pk;auto"`
	Name string `domain:"path(Name)"`
}

// insertDriver is a database/sql driver whose every INSERT gets the id it is told, or fails.
type insertDriver struct {
	id  int64
	err error
}

func (d *insertDriver) Open(string) (driver.Conn, error) { return insertConn{d}, nil }

type insertConn struct{ d *insertDriver }

func (c insertConn) Prepare(string) (driver.Stmt, error) { return insertStmt(c), nil }
func (c insertConn) Close() error                        { return nil }
func (c insertConn) Begin() (driver.Tx, error)           { return nil, errors.New("no transactions") }
func (c insertConn) ExecContext(context.Context, string, []driver.NamedValue) (driver.Result, error) {
	if c.d.err != nil {
		return nil, c.d.err
	}
	return insertResult(c.d.id), nil
}

// insertStmt is the prepared statement beego's ORM runs the INSERT through.
type insertStmt insertConn

func (s insertStmt) Close() error  { return nil }
func (s insertStmt) NumInput() int { return -1 }
func (s insertStmt) Exec([]driver.Value) (driver.Result, error) {
	return insertConn(s).ExecContext(context.Background(), "", nil)
}
func (s insertStmt) Query([]driver.Value) (driver.Rows, error) { return nil, errors.New("no queries") }

type insertResult int64

func (r insertResult) LastInsertId() (int64, error) { return int64(r), nil }
func (r insertResult) RowsAffected() (int64, error) { return 1, nil }

// Through beego's real ORM: the id the database gives reaches the domain object.
func TestInsertGivesTheDomainObjectItsId(t *testing.T) {
	const name = "drumelib-insert"
	d := &insertDriver{}
	sql.Register(name, d)
	if err := orm.RegisterDriver(name, orm.DRSqlite); err != nil {
		t.Fatal(err)
	}
	db, err := sql.Open(name, "")
	if err != nil {
		t.Fatal(err)
	}
	defer db.Close()
	if err := orm.AddAliasWthDB("default", name, db); err != nil {
		t.Fatal(err)
	}
	orm.RegisterModel(new(ShopModel))
	ormer := orm.NewOrm()
	refused := errors.New("duplicate key")
	cases := []struct {
		name   string
		dbId   int64
		dbErr  error
		wantId int64
		want   error
	}{
		{"id given by the database", 42, nil, 42, nil},
		{"insert refused", 0, refused, 0, refused},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			d.id, d.err = c.dbId, c.dbErr
			shop := &Shop{Name: "corner"}
			id, err := Insert(ormer, shop, new(ShopModel))
			if !errors.Is(err, c.want) || id != c.wantId || shop.Id != c.wantId || shop.Name != "corner" {
				t.Errorf("id %d, %+v, %v", id, shop, err)
			}
		})
	}
	if _, err := Insert(ormer, Shop{}, new(ShopModel)); !errors.Is(err, ErrNotStructPointer) {
		t.Errorf("domain object not a pointer: %v", err)
	}
}
