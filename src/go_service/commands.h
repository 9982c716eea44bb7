#pragma once
// The Go service family's commands: go-project, domain, service and http.
#include <vector>

#include "run/command.h"
#include "run/family.h"

namespace vantor::go_service {

// The family's one table: sub-command names, routes, options and generators.
const std::vector<run::CommandSpec>& Commands();

// The family as the command line and the REST service see it.
const run::FamilySpec& Family();

}  // namespace vantor::go_service
