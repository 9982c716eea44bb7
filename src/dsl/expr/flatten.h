#pragma once
// Flattening of nested objects into leaf members, for generators that list a schema's fields.
// Neither function changes the nested schemas. A schema (or inline object) already being entered
// on the current path is listed as a leaf, so self-containing schemas terminate.
#include "dsl/expr/types.h"

namespace vantor::dsl::expr {

// Sets every leaf of object into flat under its dotted path ("home.address.city").
void FlatObject(Object* flat, const Object* object);
// Sets every leaf under its innermost name; a later leaf of the same name replaces the earlier
// one's attribute in the earlier position.
void FlatObjectInMostName(Object* flat, const Object* object);

}  // namespace vantor::dsl::expr
