#pragma once
// The fields of a flattened object as the Scala classes of the query side and of HTTP requests
// list them: each innermost member under its own name, optional unless a top-level member
// requires it.
#include <string>
#include <vector>

#include "dsl/expr/root.h"

namespace vantor::scala_service::common {

struct FlatField {
  std::string Name;  // the member's name as written
  const dsl::expr::AttributeExpr* Attribute = nullptr;
  std::string TypeName;  // Scala type without Option (codegen::scala::ScalaMemberTypeName)
  bool IsOption = false;
  bool IsDatetime = false;
};

// The members of `object` flattened to their innermost names (FlatObjectInMostName), in order. A
// field is required when some top-level member of `object` lists its name among its required
// names; a member of a nested schema is never required that way, as no top-level member lists it.
std::vector<FlatField> FlatFields(dsl::expr::RootExpr& root, const dsl::expr::Object& object);

}  // namespace vantor::scala_service::common
