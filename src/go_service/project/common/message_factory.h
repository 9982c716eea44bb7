#pragma once
// pkg/application/factory/message.go: message publisher and receiver factories, local message
// store when asked for, Kafka through sarama otherwise.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::common {

codegen::File MessageFactory(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::go_service::project::common
