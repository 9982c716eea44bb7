/*
 * Emits pkg/application/factory/message.go, whose two Go functions build a message publisher and a
 * message receiver from an options map. When options holds a localMessageOptions map, the
 * publisher uses a local message store. Otherwise it falls back to a Kafka sarama publisher on
 * constant.KAFKA_HOSTS with the project Logger; the receiver has no such fallback. The C++ side
 * only supplies the header's imports, which the fixed template relies on.
 */
#include "go_service/project/common/message_factory.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::common {
namespace {

// Inside localMessageOptions, storeType must be a string and storeOptions a map, checked in that
// order, and the first one missing or of the wrong type returns an error naming it. The receiver
// also needs converterType, which it checks first. It passes nil as the second constructor
// argument and returns an error when localMessageOptions itself is absent.
constexpr char kMessageFactoryFun[] =
    R"(func CreateMessagePublisher(options map[string]interface{}) (application.MessagePublisher, error) {
	if localMessageOptions, ok := options["localMessageOptions"].(map[string]interface{}); ok {
		storeType, ok := localMessageOptions["storeType"].(string)
		if !ok {
			return nil, fmt.Errorf("LocalMessagePublisher缺少参数storeType")
		}
		storeOptions, ok := localMessageOptions["storeOptions"].(map[string]interface{})
		if !ok {
			return nil, fmt.Errorf("LocalMessagePublisher缺少参数storeOptions")
		}
		return localMessagePublisher.NewLocalMessagePublisher(storeType, storeOptions)
	}
	return sarama.NewKafkaSaramaMessagePublisher(constant.KAFKA_HOSTS, Logger)
}

func CreateMessageReceiver(options map[string]interface{}) (application.MessageReceiver, error) {
	if localMessageOptions, ok := options["localMessageOptions"].(map[string]interface{}); ok {
		converterType, ok := localMessageOptions["converterType"].(string)
		if !ok {
			return nil, fmt.Errorf("LocalMessageReceiver缺少参数converterType")
		}
		storeType, ok := localMessageOptions["storeType"].(string)
		if !ok {
			return nil, fmt.Errorf("LocalMessageReceiver缺少参数storeType")
		}
		storeOptions, ok := localMessageOptions["storeOptions"].(map[string]interface{})
		if !ok {
			return nil, fmt.Errorf("LocalMessageReceiver缺少参数storeOptions")
		}
		return localMessageReceiver.NewLocalMessageReceiver(converterType, nil, storeType, storeOptions)
	}
	return nil, fmt.Errorf("缺少参数localMessageOptions")
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kMessageFactoryFun, "go/message-factory-fun",
    "message factory: the Kafka or local message publisher and receiver constructors");

}  // namespace

// The dot import of the project's pkg/log lets the template call Logger unqualified. The two named
// imports give the local publisher and receiver packages the names the template calls them by. The
// section takes no data.
codegen::File MessageFactory(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  const std::string& lib = settings.support_library;
  return GoFile("pkg/application/factory/message.go",
                {codegen::golang::Header(
                     "message factory", "factory",
                     {codegen::golang::SimpleImport("fmt"),
                      codegen::golang::SimpleImport(lib + "/core/application"),
                      codegen::golang::SimpleImport(lib + "/message/publisher/kafkaMessage/sarama"),
                      codegen::golang::NewImport("localMessagePublisher",
                                                 lib + "/message/publisher/localMessage"),
                      codegen::golang::NewImport("localMessageReceiver",
                                                 lib + "/message/receiver/localMessage"),
                      codegen::golang::SimpleImport(project.Repository + "/pkg/constant"),
                      codegen::golang::NewImport(".", project.Repository + "/pkg/log")}),
                 Section("message-factory-fun", kMessageFactoryFun)});
}

}  // namespace vantor::go_service::project::common
