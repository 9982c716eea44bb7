package beego

import (
	"net/http"

	"github.com/astaxie/beego/context"
)

const (
	BeforeStatic = iota
	BeforeRouter
	BeforeExec
	AfterExec
	FinishRouter
)

type FilterFunc func(*context.Context)

type App struct {
	Handlers *ControllerRegister
	Server   *http.Server
}

func InsertFilter(pattern string, pos int, filter FilterFunc, params ...bool) *App {
	return &App{}
}
