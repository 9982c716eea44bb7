#include "go_service/project/common/logger.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::common {
namespace {

constexpr char kLoggerInitVar[] = R"(var Logger log.Logger
)";
VANTOR_BUILTIN_TEMPLATE(kLoggerInitVar, "go/logger-init-var",
                        "pkg/log/logger.go: the project's Logger variable");

constexpr char kLoggerInitFun[] = R"(
func init() {
	Logger = logrus.NewLogrusLogger()
	Logger.SetServiceName(constant.SERVICE_NAME)
	Logger.SetLevel(constant.LOG_LEVEL)
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kLoggerInitFun, "go/logger-init-fun",
    "pkg/log/logger.go: init creating the logrus Logger with the service name and level");

}  // namespace

codegen::File LoggerFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  // The package clause is `constant`, not `log`: importers use a dot import, so the name never
  // shows, and `log` would clash with the support library's log package imported here.
  return GoFile("pkg/log/logger.go",
                {codegen::golang::Header(
                     "logger", "constant",
                     {codegen::golang::SimpleImport(settings.support_library + "/log"),
                      codegen::golang::SimpleImport(settings.support_library + "/log/logrus"),
                      codegen::golang::SimpleImport(project.Repository + "/pkg/constant")}),
                 Section("logger-init-var", kLoggerInitVar, NameData(project.Name)),
                 Section("logger-init-fun", kLoggerInitFun, NameData(project.Name))});
}

}  // namespace vantor::go_service::project::common
