/*
 * Writes pkg/port/beego/beego.go, whose init installs three filters on every path: the
 * request-body and request-log filters before execution, and the response-log filter after it. The
 * filter constructors come from the support library's beego filters package.
 */
#include "korvo/project/beego/port.h"

#include "codegen/golang/header.h"
#include "korvo/dependencies.h"
#include "korvo/files.h"

namespace vantor::korvo::project::beego {
namespace {

constexpr char kPortInitFun[] = R"(func init() {
	beego.InsertFilter("/*", beego.BeforeExec, filters.CreateRequestBodyFilter())
	beego.InsertFilter("/*", beego.BeforeExec, filters.CreateRequstLogFilter(Logger))
	beego.InsertFilter("/*", beego.AfterExec, filters.CreateResponseLogFilter(Logger), false)
}
)";

}  // namespace

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  // The dot import of the project's log package is what lets the template name Logger without a
  // package prefix.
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

}  // namespace vantor::korvo::project::beego
