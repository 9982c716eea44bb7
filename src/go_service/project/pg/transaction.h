#pragma once
// pkg/application/factory/transaction.go for go-pg: transactions on the project's `pg.DB`.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::pg {

codegen::File TransactionFactoryFile(const dsl::expr::ProjectExpr& project,
                                     const Settings& settings);

}  // namespace vantor::go_service::project::pg
