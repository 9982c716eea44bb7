/*
 * Writes conf/app.conf from a built-in template and reads the XSRF key back from an existing file.
 * ExistingXsrfKey finds the key line in the file under the output folder and returns the key only
 * when IsXsrfKey accepts it. ConfFile fills the template with the project name and whatever key it
 * is given. Together they let a later run keep the key already on disk.
 */
#include "go_service/project/beego/conf.h"

#include "base/error.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::beego {

constexpr char kConfPath[] = "conf/app.conf";

std::optional<std::string> ExistingXsrfKey(const dsl::FileReader& files,
                                           const std::string& out_dir) {
  std::optional<std::string> text;
  try {
    // An Error while reading and a file that is absent (no value returned) both yield nullopt, so
    // the caller falls back to its own key.
    text = files.Read(out_dir + "/" + kConfPath);
  } catch (const Error&) {
    return std::nullopt;  // an unreadable file is refused, naming it, when the run stages it
  }
  if (!text) return std::nullopt;
  // The leading newline means the key line cannot be the file's first line, and it must be spelled
  // with exactly one space on each side of "="; the template writes it that way, after other
  // lines.
  const std::string prefix = "\nxsrfkey = ";
  const size_t at = text->find(prefix);
  if (at == std::string::npos) return std::nullopt;
  const size_t start = at + prefix.size();
  // When no newline follows the key, find returns npos and substr takes the rest of the text.
  const std::string key = text->substr(start, text->find('\n', start) - start);
  if (!IsXsrfKey(key)) return std::nullopt;
  return key;
}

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
VANTOR_BUILTIN_TEMPLATE(
    kBeegoConfFileContent, "go/beego-conf-file-content",
    "conf/app.conf: beego's settings (application name, port, run mode, XSRF key)");

}  // namespace

codegen::File ConfFile(const dsl::expr::ProjectExpr& project, const std::string& xsrf_key) {
  codegen::Map data;
  data.entries["name"] = project.Name;
  data.entries["xsrfKey"] = xsrf_key;
  codegen::File f = TextFile(
      kConfPath, {Section("beego-conf-file-content", kBeegoConfFileContent, std::move(data))});
  f.CreateMode = 0644;  // it holds the XSRF key: no one else may write it, whatever the umask
  return f;
}

}  // namespace vantor::go_service::project::beego
