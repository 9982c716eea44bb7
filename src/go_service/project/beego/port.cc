/*
 * Builds pkg/port/beego/beego.go, whose init installs the support library's request-body and
 * logging filters on every path. Beside beego and the filters package, the file imports the
 * project's routers package and its log package. The log package is dot-imported so that Logger is
 * used unqualified in the template.
 */
#include "go_service/project/beego/port.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"

namespace vantor::go_service::project::beego {
namespace {

// The filters are inserted in order: the request-body filter first, then the request logger, both
// at BeforeExec. The response logger runs at AfterExec and takes the extra false argument.
constexpr char kPortInitFun[] = R"(func init() {
	beego.InsertFilter("/*", beego.BeforeExec, filters.CreateRequestBodyFilter())
	beego.InsertFilter("/*", beego.BeforeExec, filters.CreateRequstLogFilter(Logger))
	beego.InsertFilter("/*", beego.AfterExec, filters.CreateResponseLogFilter(Logger), false)
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kPortInitFun, "go/beego-port/port-init-fun",
    "pkg/port/beego/beego.go: init installing the request body and logging filters");

}  // namespace

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  return GoFile(
      "pkg/port/beego/beego.go",
      {codegen::golang::Header(
           "beego port", "beego",
           {codegen::golang::SimpleImport(kBeegoModule),
            codegen::golang::SimpleImport(settings.support_library + "/web/beego/filters"),
            codegen::golang::NewImport("//_", project.Repository + "/pkg/port/beego/routers"),
            codegen::golang::NewImport(".", project.Repository + "/pkg/log")}),
       Section("port-init-fun", kPortInitFun)});
}

}  // namespace vantor::go_service::project::beego
