#pragma once
// Dockerfile: builds the service inside the golang image, with the support library the project
// carries.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::deploy {

// Throws Error naming the key when the contact's name or e-mail cannot stand in the one
// Dockerfile instruction that names the maintainer (CheckDockerfileLine).
void CheckMaintainer(const dsl::expr::ContactExpr& contact);

// The maintainer line names the project's contact; a project without one gets no such line.
codegen::File DockerFile(const dsl::expr::ProjectExpr& project, const Settings& settings);

}  // namespace vantor::go_service::project::deploy
