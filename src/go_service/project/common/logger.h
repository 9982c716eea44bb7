#pragma once
// pkg/log/logger.go: the service-wide Logger, imported everywhere with a dot import.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::common {

codegen::File LoggerFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::go_service::project::common
