#pragma once
// pkg/infrastructure/pg/init.go: the go-pg connection `DB`, its SQL print hook and table creation.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::pg {

codegen::File PersistenceInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::go_service::project::pg
