#include "go_service/project/common/main_file.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"

namespace vantor::go_service::project::common {
namespace {

// The logger, persistence and web start-ups run in the init functions of the packages main
// imports; main then serves. A service without a web framework but with Kafka messaging consumes
// instead; one with neither only starts up and ends.
constexpr char kMainFun[] = R"(func main() {
	Logger.Info("service starting", "service", constant.SERVICE_NAME)
{{- if .Web }}
{{- if .Consumer }}
	if constant.KAFKA_HOSTS != "" {
		go saramaPort.Run()
	}
{{- end }}
	beego.Run()
{{- else if .Consumer }}
	saramaPort.Run()
{{- end }}
}
)";
VANTOR_BUILTIN_TEMPLATE(kMainFun, "go/main-fun",
                        "main.go: main, running the beego server and/or the Kafka consumer");

}  // namespace

codegen::File MainFile(const dsl::expr::ProjectExpr& project, const MainOptions& options) {
  namespace golang = codegen::golang;
  const std::string& repo = project.Repository;
  std::vector<golang::ImportSpec> imports = {golang::SimpleImport(repo + "/pkg/constant"),
                                             golang::NewImport(".", repo + "/pkg/log")};
  if (options.persistence != PersistenceFramework::kNone) {
    imports.push_back(golang::NewImport(
        "_", repo + "/pkg/infrastructure/" + PersistenceName(options.persistence)));
  }
  if (options.web) {
    imports.push_back(golang::SimpleImport(kBeegoModule));
    imports.push_back(golang::NewImport("_", repo + "/pkg/port/beego"));
  }
  if (options.consumer) {
    imports.push_back(golang::NewImport("saramaPort", repo + "/pkg/port/sarama"));
  }
  codegen::Record data;
  data.Set("Web", options.web).Set("Consumer", options.consumer);
  return GoFile("main.go", {golang::Header("main", "main", imports),
                            Section("main-fun", kMainFun, std::move(data))});
}

}  // namespace vantor::go_service::project::common
