#pragma once
// The fields of a method's input struct: the payload flattened, each leaf keyed by its innermost
// name; a later leaf of the same name replaces an earlier one in the earlier place.
#include "base/arena.h"
#include "dsl/expr/root.h"

namespace vantor::go_service {

dsl::expr::Object* InputFields(const dsl::expr::MethodExpr& method, Arena& arena);

// Throws Error naming the method and the members when two leaves of its payload share an
// innermost name (one input field would feed both), and when a leaf's field would be named like
// a method of the input struct (Valid, ValidateCommand, ValidateQuery).
void CheckInputFields(const dsl::expr::MethodExpr& method);

}  // namespace vantor::go_service
