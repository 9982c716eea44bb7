#pragma once
// pkg/application/factory/transaction.go for go-pg: transactions on the project's `pg.DB`.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "korvo/settings.h"

namespace vantor::korvo::project::pg {

codegen::File TransactionFactoryFile(const dsl::expr::ProjectExpr& project,
                                     const Settings& settings);

}  // namespace vantor::korvo::project::pg
