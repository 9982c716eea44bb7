#pragma once
// What the Scala service family's generators refuse because of the description folder, element
// by element (run/model_check.h): the project's name as the package, every schema and service by
// its names, every endpoint's route.
#include "dsl/expr/root.h"
#include "run/model_check.h"

namespace vantor::scala_service {

run::ModelChecks ModelChecks(const dsl::expr::RootExpr& root);

}  // namespace vantor::scala_service
