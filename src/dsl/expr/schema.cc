/*
 * Implements schemas, views and result schemas. A single static Empty schema is shared by every
 * run, and its identity guards it against renames, new attributes and copies. SchemaExpr::Finalize
 * uses a flag to stop recursion through types that refer back to the schema. A result schema's
 * Finalize adds a "default" view built from a copy of its attribute when none exists, then
 * finalizes the user type it wraps.
 */
#include "dsl/expr/schema.h"

#include "base/error.h"
#include "dsl/expr/dup.h"
#include "dsl/expr/quote.h"

namespace vantor::dsl::expr {

// Function-local statics are built once, and thread-safely since C++11, so every call returns the
// same pointer. The identity checks below depend on that.
SchemaExpr* Empty() {
  // Immutable by convention: every operation that would add members to it makes a new object.
  static Object object;
  static AttributeExpr attribute(&object, "Empty represents empty values");
  static SchemaExpr empty("Empty", &attribute);
  return &empty;
}

bool SchemaExpr::IsCompatible(const Value& value) const {
  // A schema without an attribute or type accepts any value.
  if (attribute_ == nullptr || attribute_->Type == nullptr) return true;
  return attribute_->Type->IsCompatible(value);
}

void SchemaExpr::Finalize() {
  // The empty schema has nothing to finalize, and a flag set on it would be a write that
  // concurrent runs race on.
  if (this == Empty() || finalizing_ || attribute_ == nullptr) return;
  // The flag makes a nested Finalize of the same schema, reached through a self-referencing type,
  // return at once.
  finalizing_ = true;
  attribute_->Finalize();
  finalizing_ = false;
}

void SchemaExpr::SetAttribute(AttributeExpr* attribute) {
  if (this == Empty()) throw Fault("the empty schema cannot be given an attribute");
  attribute_ = attribute;
}

void SchemaExpr::Rename(const std::string& name) {
  if (this == Empty()) throw Fault("the empty schema cannot be renamed to " + name);
  SchemaName = name;
}

CustomType* SchemaExpr::Dup(Arena& arena, AttributeExpr* attribute) {
  // The shared Empty schema is returned as is, never copied.
  if (this == Empty()) return this;
  return arena.New<SchemaExpr>(SchemaName, attribute);
}

std::string ViewExpr::EvalName() const {
  std::string name = Name.empty() ? "unnamed view" : "view " + Quote(Name);
  if (Parent != nullptr) name += " of " + Parent->ExprName();
  return name;
}

void ResultSchemaExpr::Prepare() {
  if (Attribute() != nullptr) Attribute()->Prepare();
}

void ResultSchemaExpr::Finalize() {
  // A view the user already named "default" is left alone.
  if (View("default") == nullptr) {
    AttributeExpr* copy = DupAtt(*arena_, Attribute());
    if (copy != nullptr) {
      if (auto array = dynamic_cast<Array*>(copy->Type)) {
        // For an array, the view shows the element's object: items of an array of item give item's
        // members. A missing element type leaves a view with no type.
        copy->Type = array->ElemType ? AsObject(array->ElemType->Type) : nullptr;
      }
    }
    Views.push_back(arena_->New<ViewExpr>(copy, "default", this));
  }
  if (Attribute() != nullptr) {
    if (auto user = dynamic_cast<CustomType*>(Attribute()->Type)) user->Finalize();
  }
}

CustomType* ResultSchemaExpr::Dup(Arena& arena, AttributeExpr* attribute) {
  // Copies share the Empty schema but otherwise get a new schema with the given attribute. The
  // list of view pointers is copied.
  SchemaExpr* schema =
      Schema == Empty() ? Schema : arena.New<SchemaExpr>(Schema->SchemaName, attribute);
  auto* copy = arena.New<ResultSchemaExpr>(&arena, schema, Identifier);
  copy->Views = Views;
  return copy;
}

ViewExpr* ResultSchemaExpr::View(const std::string& name) const {
  for (ViewExpr* v : Views) {
    if (v->Name == name) return v;
  }
  return nullptr;
}

bool ResultSchemaExpr::ViewHasAttribute(const std::string& view,
                                        const std::string& attribute) const {
  ViewExpr* v = View(view);
  // Checks the view exists, has an attribute and that the attribute has a member of that name.
  return v != nullptr && v->Attribute() != nullptr && v->Attribute()->Find(attribute) != nullptr;
}

}  // namespace vantor::dsl::expr
