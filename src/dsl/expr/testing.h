/*
 * Test helpers that build model types for assertions; every attribute, object, schema and array a
 * Builder makes is allocated in the Builder's own arena. Names lists an object's members in
 * declaration order so tests can compare them with a plain list.
 */
#pragma once
// Small builders for model tests.
#include <string>
#include <utility>
#include <vector>

#include "base/arena.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr::testing {

struct Builder {
  Arena arena;

  AttributeExpr* Att(DataType* type, std::string description = "") {
    return arena.New<AttributeExpr>(type, std::move(description));
  }
  Object* Obj(const std::vector<std::pair<std::string, DataType*>>& members) {
    auto* o = arena.New<Object>();
    // Members are added through Set, so a repeated name replaces the earlier attribute instead of
    // adding a second member.
    for (const auto& [name, type] : members) o->Set(name, Att(type));
    return o;
  }
  SchemaExpr* Schema(const std::string& name, DataType* type) {
    return arena.New<SchemaExpr>(name, Att(type));
  }
  Array* ArrayOf(DataType* elem) { return arena.New<Array>(Att(elem)); }
};

// Member names of an object, in order.
inline std::vector<std::string> Names(const Object* o) {
  std::vector<std::string> out;
  for (const auto& m : *o) out.push_back(m.Name);
  return out;
}

}  // namespace vantor::dsl::expr::testing
