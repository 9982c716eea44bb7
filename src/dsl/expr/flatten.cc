/*
 * Walks an object's members depth first and sets each leaf into flat. A member counts as nested
 * when its type is an inline object or a schema whose attribute is an object. Flatten keeps the
 * objects being entered on path as a stack: a nested object already on it is set as a leaf, and
 * each object is popped on return. dotted chooses between prefixed names and innermost names.
 */
#include "dsl/expr/flatten.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dsl/expr/attribute.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {
namespace {

// The object a member is flattened into: a schema's object or an inline object; else null.
const Object* NestedObject(const AttributeExpr* a) {
  // A null attribute or a null type counts as a leaf.
  if (a == nullptr || a->Type == nullptr) return nullptr;
  if (a->Type->Kind() == ObjectKind) return static_cast<const Object*>(a->Type);
  if (a->Type->Kind() == SchemaKind) {
    auto* s = static_cast<const SchemaExpr*>(a->Type);
    // A schema with no attribute, or whose attribute is not an object, counts as a leaf.
    return s->Attribute() ? dynamic_cast<const Object*>(s->Attribute()->Type) : nullptr;
  }
  return nullptr;
}

void Flatten(Object* flat, const Object* object, const std::string& prefix, bool dotted,
             std::vector<const Object*>& path) {
  path.push_back(object);
  for (const auto& m : *object) {
    // At the top the prefix is empty, so a member is named "id" rather than ".id". Without dotted
    // the prefix is ignored entirely.
    std::string name = dotted && !prefix.empty() ? prefix + "." + m.Name : m.Name;
    const Object* nested = NestedObject(m.Attribute);
    // A member of any other kind, such as an array, is set as a leaf. So is a nested object
    // already being entered: with "category" containing "parent: category", the "parent" member is
    // a leaf.
    if (nested != nullptr && std::find(path.begin(), path.end(), nested) == path.end()) {
      Flatten(flat, nested, name, dotted, path);
    } else {
      flat->Set(name, m.Attribute);
    }
  }
  // Popping lets the same schema expand again on a sibling branch, such as "work" after
  // "home.address".
  path.pop_back();
}

}  // namespace

void FlatObject(Object* flat, const Object* object) {
  std::vector<const Object*> path;
  Flatten(flat, object, "", true, path);
}

void FlatObjectInMostName(Object* flat, const Object* object) {
  std::vector<const Object*> path;
  Flatten(flat, object, "", false, path);
}

}  // namespace vantor::dsl::expr
