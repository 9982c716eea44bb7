
package domain

import (
	"time"
	"errors"
	"fmt"

	"github.com/go-pg/pg/v10/orm"
	"github.com/beego/beego/v2/core/validation"
)

// User 用户实体
type User struct {
	// Id 标识
	Id int64 `json:"id" pg:"id,pk"`
	Name string `json:"name" pg:"name"` // 名称
	Email *string `json:"email,omitempty"`
	CreatedAt time.Time `json:"createdAt"`
	Tags []*Tag
	Meta map[string]interface{} `json:"meta"`
	Address struct {
	City string
	Zip int
	}
}

// UserRepository 用户仓储
type UserRepository interface {
	Find(id int64) (*User, error)
	Save(u *User) error
	Delete(id int64) error
}

const (
	StatusActive = iota
	StatusInactive
	StatusDeleted // deleted
)

var (
	ErrNotFound = errors.New("not found")
	defaultName string = "anonymous"
	count int
)

func NewUser(name string, email *string) *User {
	return &User{Name: name, Email: email, CreatedAt: time.Now()}
}

func (u *User) Validate() error {
	valid := validation.Validation{}
	valid.Required(u.Name, "name")
	if valid.HasErrors() {
		for _, err := range valid.Errors {
			return fmt.Errorf("%s: %s", err.Key, err.Message)
		}
	}
	return nil
}

func (u *User) Describe() string {
	switch {
	case u.Email == nil:
		return u.Name
	case len(*u.Email) > 100:
		return u.Name + " <...>"
	default:
		return fmt.Sprintf("%s <%s>", u.Name, *u.Email)
	}
}

func query(q *orm.Query, ids []int64, limit int) *orm.Query {
	for i := 0; i < len(ids) && i < limit; i++ {
		q = q.WhereOr("id = ?", ids[i])
	}
	filters := map[string]func(*orm.Query) *orm.Query{
		"active": func(q *orm.Query) *orm.Query { return q.Where("status = ?", StatusActive) },
		"recent": func(q *orm.Query) *orm.Query {
			return q.Order("created_at DESC")
		},
	}
	for name, f := range filters {
		if name == "active" {
			q = f(q)
		} else if name == "recent" && limit > 10 {
			q = f(q)
		} else {
			continue
		}
	}
	return q
}
