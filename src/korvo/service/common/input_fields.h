#pragma once
// The fields of a method's input struct: the payload flattened, each leaf keyed by its innermost
// name; a later leaf of the same name replaces an earlier one in the earlier place.
#include "dsl/engine/arena.h"
#include "dsl/expr/root.h"

namespace vantor::korvo::service::common {

dsl::expr::Object* InputFields(const dsl::expr::MethodExpr& method, Arena& arena);

}  // namespace vantor::korvo::service::common
