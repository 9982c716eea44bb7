#pragma once
// pkg/infrastructure/beego/models/<name>.go: the beego ORM model of an entity, one field per leaf
// member of the flattened schema, each tagged with its path in the domain entity.
#include <string>

#include "codegen/file.h"
#include "dsl/engine/arena.h"
#include "dsl/expr/root.h"

namespace vantor::korvo::domain::beego {

struct ModelData {
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string FirstUpperName;
  std::string Def;
  // Where the domain types the fields may refer to live: package name and import path.
  std::string DomainPackage;
  std::string DomainImportPath;

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                const std::string& parent_path, Arena& arena);
};

codegen::File ModelFile(const ModelData& data);

}  // namespace vantor::korvo::domain::beego
