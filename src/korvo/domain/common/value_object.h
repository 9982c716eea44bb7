#pragma once
// pkg/domain/[parent path/]<name>.go for a value object: its struct only.
#include <string>

#include "codegen/file.h"
#include "dsl/engine/arena.h"
#include "dsl/expr/schema.h"
#include "korvo/settings.h"

namespace vantor::korvo::domain::common {

struct ValueObjectData {
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string FirstUpperName;
  std::string Description;
  std::string Def;

  // Like the entity's, but every member keeps its other metadata beside the json tag.
  void LoadFrom(const dsl::expr::SchemaExpr& schema, Arena& arena);
};

codegen::File ValueObjectFile(const ValueObjectData& data, const std::string& parent_path,
                              const Settings& settings);

}  // namespace vantor::korvo::domain::common
