package beego

import "github.com/astaxie/beego/context"

const (
	BeforeStatic = iota
	BeforeRouter
	BeforeExec
	AfterExec
	FinishRouter
)

type FilterFunc func(*context.Context)

type App struct{}

func InsertFilter(pattern string, pos int, filter FilterFunc, params ...bool) *App {
	return &App{}
}
