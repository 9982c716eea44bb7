/*
 * Builds the beego port's start-up file of a generated project. A header imports beego, the
 * support library's filters, the project's routers and its log package, and then an init function
 * installs a request-body filter and request and response log filters on every path.
 */
#include "korvo/codegen/generator/project/codefiles/beego/port.h"

#include "codegen/golang/header.h"
#include "korvo/codegen/dependencies.h"
#include "korvo/codegen/files.h"

namespace vantor::korvo::project::beego {
namespace {

// Logger is unqualified because the log package is dot-imported in the header.
constexpr char kPortInitFun[] = R"(func init() {
	beego.InsertFilter("/*", beego.BeforeExec, filters.CreateRequestBodyFilter())
	beego.InsertFilter("/*", beego.BeforeExec, filters.CreateRequstLogFilter(Logger))
	beego.InsertFilter("/*", beego.AfterExec, filters.CreateResponseLogFilter(Logger), false)
}
)";

}  // namespace

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  return SkipExistFile(
      "pkg/port/beego/beego.go",
      {codegen::golang::Header(
           "beego port", "beego",
           {codegen::SimpleImport(kBeegoModule),
            codegen::SimpleImport(settings.support_library + "/web/beego/filters"),
            codegen::NewImport("//_", project.Repository + "/pkg/port/beego/routers"),
            codegen::NewImport(".", project.Repository + "/pkg/log")}),
       Section("port-init-fun", kPortInitFun)});
}

}  // namespace vantor::korvo::project::beego
