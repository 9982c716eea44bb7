#pragma once
// pkg/infrastructure/beego/init.go: beego ORM start-up on MySQL.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "korvo/settings.h"

namespace vantor::korvo::project::beego {

codegen::File PersistenceInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::korvo::project::beego
