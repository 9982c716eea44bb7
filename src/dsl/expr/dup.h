#pragma once
// Deep copy of attributes and types. A copy context copies each user type once (by ID), so shared
// and self-referencing schemas terminate and keep their sharing inside the copy; Empty and the
// primitives are never copied.
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/arena.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/types.h"

namespace vantor::dsl::expr {

struct CopyContext {
  explicit CopyContext(Arena& a) : arena(a) {}
  Arena& arena;
  std::unordered_map<std::string, CustomType*> uts;  // copies by user type ID
  std::unordered_set<const AttributeExpr*> ats;      // attributes this context produced
};

AttributeExpr* DupAttribute(CopyContext& ctx, AttributeExpr* attribute);
DataType* DupType(CopyContext& ctx, DataType* type);
// The same copies, each with a fresh context.
AttributeExpr* DupAtt(Arena& arena, AttributeExpr* attribute);
DataType* Dup(Arena& arena, DataType* type);

}  // namespace vantor::dsl::expr
