#pragma once
// What a persistence model file is made from, whatever the framework: the model's names, where
// its domain types live, and its struct definition from the fields the framework chose.
#include <string>

#include "base/arena.h"
#include "codegen/value.h"
#include "dsl/expr/root.h"

namespace vantor::go_service::domain::common {

struct ModelData {
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string VarName;  // FirstLowerName where it is a variable or receiver
  std::string FirstUpperName;
  std::string Def;
  // Nested schemas are the domain's types: the fields name them through this qualifier.
  std::string DomainPackage;
  std::string DomainImportPath;

  // `fields` are the model's members, already tagged by the framework.
  void LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                const std::string& parent_path, dsl::expr::Object* fields);
  // The data the model's sections read: the three names and Def.
  codegen::Value ToValue() const;
};

}  // namespace vantor::go_service::domain::common
