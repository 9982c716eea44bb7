#pragma once
// pkg/domain/[parent path/]<name>.go for an entity: its struct, repository interface, identity
// and update methods.
#include <string>
#include <utility>
#include <vector>

#include "base/arena.h"
#include "codegen/file.h"
#include "dsl/expr/schema.h"
#include "go_service/settings.h"

namespace vantor::go_service::domain::common {

// One key the entity's Update method takes from its map.
struct updateField {
  std::string FieldFirstLowerName;  // the map key: the member's own (innermost) name
  std::string FieldName;            // the field path on the entity: "ShippingAddress.City"
  std::string FileType;             // the field's Go type
  std::string VarName;              // the variable holding the map value, a valid identifier
  // Nested fields on the way to a leaf, "ShippingAddress" with type "Address": each is allocated
  // when nil before the leaf is set.
  std::vector<std::pair<std::string, std::string>> Allocs;
};

struct EntityData {
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string VarName;  // FirstLowerName where it is a variable or receiver
  std::string FirstUpperName;
  std::string Description;
  std::string Def;
  std::vector<updateField> UpdateFields;

  // Fields tagged with json names in lower camel case (replacing any other metadata), one update
  // field per leaf member of the flattened schema. Tags go on copies of the members; `arena`
  // holds them.
  void LoadFrom(const dsl::expr::SchemaExpr& schema, Arena& arena);
};

codegen::File EntityFile(const EntityData& data, const std::string& parent_path,
                         const Settings& settings);

// The header of a domain model file: the domain package of the parent path, with the imports
// the struct definitions may use.
codegen::SectionTemplate DomainHeader(const std::string& title, const std::string& parent_path,
                                      const Settings& settings);

}  // namespace vantor::go_service::domain::common
