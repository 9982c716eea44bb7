#pragma once
// pkg/port/beego/beego.go: the web port's request filters.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "korvo/settings.h"

namespace vantor::korvo::project::beego {

codegen::File PortInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::korvo::project::beego
