#pragma once
// pkg/domain/[parent path/]<name>.go for a value object: its struct only.
#include <string>

#include "base/arena.h"
#include "codegen/file.h"
#include "dsl/expr/schema.h"
#include "go_service/settings.h"

namespace vantor::go_service::domain::common {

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

}  // namespace vantor::go_service::domain::common
