#pragma once
// The Scala service family's commands: akka-read, akka-domain, akka-actor and akka-http.
#include <vector>

#include "run/command.h"
#include "run/family.h"

namespace vantor::scala_service {

// The family's one table: sub-command names, routes, options and generators.
const std::vector<run::CommandSpec>& Commands();

// The family as the command line and the REST service see it.
const run::FamilySpec& Family();

}  // namespace vantor::scala_service
