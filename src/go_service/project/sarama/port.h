#pragma once
// pkg/port/sarama/sarama.go: the Kafka consumer port.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::sarama {

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::go_service::project::sarama
