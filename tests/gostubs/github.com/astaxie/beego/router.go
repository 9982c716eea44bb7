package beego

import "net/http"

// ControllerRegister holds the routes; BeeApp.Handlers serves them.
type ControllerRegister struct{}

func NewControllerRegister() *ControllerRegister { return &ControllerRegister{} }

func (p *ControllerRegister) Add(pattern string, c ControllerInterface, mappingMethods ...string) {}

func (p *ControllerRegister) ServeHTTP(rw http.ResponseWriter, r *http.Request) {}

var BeeApp = &App{Handlers: NewControllerRegister(), Server: &http.Server{}}

func Router(rootpath string, c ControllerInterface, mappingMethods ...string) *App {
	return BeeApp
}

func Run(params ...string) {}

const (
	DEV  = "dev"
	PROD = "prod"
)

// Config is the application's settings (only part of its fields here).
type Config struct {
	AppName             string
	RunMode             string
	RouterCaseSensitive bool
	ServerName          string
	RecoverPanic        bool
	CopyRequestBody     bool
	EnableGzip          bool
	MaxMemory           int64
	EnableErrorsShow    bool
	EnableErrorsRender  bool
	Listen              Listen
	WebConfig           WebConfig
	Log                 LogConfig
}

type Listen struct {
	EnableHTTP  bool
	HTTPAddr    string
	HTTPPort    int
	EnableAdmin bool
	AdminAddr   string
	AdminPort   int
}

type WebConfig struct {
	AutoRender bool
	EnableDocs bool
}

type LogConfig struct {
	AccessLogs  bool
	FileLineNum bool
}

var BConfig = &Config{}
