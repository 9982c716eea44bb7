#pragma once
// The description file family's commands: drume-dsl-api, -service, -schema and -attribute.
#include <vector>

#include "run/command.h"
#include "run/family.h"

namespace vantor::descriptions {

// The family's one table: sub-command names, routes, options and generators.
const std::vector<run::CommandSpec>& Commands();

// The family as the command line and the REST service see it.
const run::FamilySpec& Family();

}  // namespace vantor::descriptions
