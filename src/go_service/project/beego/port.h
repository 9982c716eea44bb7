#pragma once
// pkg/port/beego/beego.go: the web port's request filters.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::beego {

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::go_service::project::beego
