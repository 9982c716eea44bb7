#pragma once
// What the Go service family's generators refuse because of the description folder, element by
// element (run/model_check.h): the project's contact (Dockerfile), every schema as a value object,
// the schema a service's create/update/remove/get/list methods work on as an entity, every service
// and method (application service), every HTTP service and endpoint (the beego port: the default
// web framework of `gen http`, the only one that writes a port).
#include "dsl/expr/root.h"
#include "run/model_check.h"

namespace vantor::go_service {

run::ModelChecks ModelChecks(const dsl::expr::RootExpr& root);

}  // namespace vantor::go_service
