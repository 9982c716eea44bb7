#pragma once
// pkg/infrastructure/beego/init.go: beego ORM start-up on MySQL.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::beego {

codegen::File PersistenceInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::go_service::project::beego
