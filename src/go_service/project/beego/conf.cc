#include "go_service/project/beego/conf.h"

#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::beego {
namespace {

constexpr char kBeegoConfFileContent[] = R"(appname = {{.name}}
runmode  = "${RUN_MODE||dev}"
httpport = "${HTTP_PORT||8082}"

#开启监控
EnableAdmin = false
#开启JSON请求
copyrequestbody = true
#防止跨站请求伪造 未启用
enablexsrf = false
xsrfkey = {{.xsrfKey}}
xsrfexpire = 3600
[lang]
types = en-US|zh-CN
names = English|简体中文)";
VANTOR_BUILTIN_TEMPLATE(kBeegoConfFileContent, "go/beego-conf-file-content",
                        "Go: beego conf file content");

}  // namespace

codegen::File ConfFile(const dsl::expr::ProjectExpr& project, const std::string& xsrf_key) {
  codegen::Map data;
  data.entries["name"] = project.Name;
  data.entries["xsrfKey"] = xsrf_key;
  codegen::File f =
      TextFile("conf/app.conf",
               {Section("beego-conf-file-content", kBeegoConfFileContent, std::move(data))});
  f.CreateMode = 0644;  // it holds the XSRF key: no one else may write it, whatever the umask
  return f;
}

}  // namespace vantor::go_service::project::beego
