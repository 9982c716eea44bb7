#pragma once
// pkg/port/sarama/sarama.go: the Kafka consumer port.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "korvo/settings.h"

namespace vantor::korvo::project::sarama {

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::korvo::project::sarama
