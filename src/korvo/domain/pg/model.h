#pragma once
// pkg/infrastructure/pg/models/<name>.go: the go-pg model of an entity, one field per top-level
// member after a tableName field that names the table and its alias.
#include <string>

#include "codegen/file.h"
#include "dsl/engine/arena.h"
#include "dsl/expr/root.h"

namespace vantor::korvo::domain::pg {

struct ModelData {
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string FirstUpperName;
  std::string Def;
  // Nested schemas are the domain's types: the fields name them through this package.
  std::string DomainPackage;
  std::string DomainImportPath;

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                const std::string& parent_path, Arena& arena);
};

codegen::File ModelFile(const ModelData& data);

}  // namespace vantor::korvo::domain::pg
