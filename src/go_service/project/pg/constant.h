#pragma once
// pkg/constant/postgresql.go: PostgreSQL connection and the two start-up switches.
#include <string>

#include "codegen/file.h"
#include "dsl/expr/root.h"

namespace vantor::go_service::project::pg {

struct PersistenceConstantData {
  // The project name exactly as written: it is the default database name.
  std::string ProjectFirstUpperName;
  void LoadFrom(const dsl::expr::ProjectExpr& project) { ProjectFirstUpperName = project.Name; }
};

codegen::File PersistenceConstantFile(const PersistenceConstantData& data);

}  // namespace vantor::go_service::project::pg
