#include "go_service/project/sarama/port.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"

namespace vantor::go_service::project::sarama {
namespace {

// The handler map starts empty: the example entry names a handler package and a command
// constant the project does not have yet, so it stays a comment until the developer adds them.
constexpr char kPortInitFun[] = R"(func Run() {
	messageHandlerMap := make(map[string]func(message *sarama.ConsumerMessage) error)
	// messageHandlerMap[constant.PUSH_MESSAGE_COMMAND] = messageHandler.PushMessageCommandHandler
	saramaConsumer.StartConsume(constant.KAFKA_HOSTS, constant.SERVICE_NAME, messageHandlerMap, Logger)
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kPortInitFun, "go/sarama-port/port-init-fun",
    "pkg/port/sarama/sarama.go: Run, which consumes the service's Kafka messages");

}  // namespace

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  return GoFile("pkg/port/sarama/sarama.go",
                {codegen::golang::Header(
                     "sarama port", "sarama",
                     {codegen::golang::SimpleImport(kSaramaModule),
                      codegen::golang::NewImport("saramaConsumer",
                                                 settings.support_library + "/mom/kafka/sarama"),
                      codegen::golang::SimpleImport(project.Repository + "/pkg/constant"),
                      codegen::golang::NewImport(".", project.Repository + "/pkg/log"),
                      codegen::golang::NewImport(
                          "//", project.Repository + "/pkg/port/sarama/messageHandler")}),
                 Section("port-init-fun", kPortInitFun)});
}

}  // namespace vantor::go_service::project::sarama
