#pragma once
// The Scala actor family's commands: akka-read, akka-domain, akka-actor, akka-http.
#include <vector>

#include "cmd/cli.h"
#include "run/command.h"

namespace vantor::scala_service {

// The family's one table: sub-command names, flags, option keys and generators.
const std::vector<run::CommandSpec>& Commands();

// The family's sub-commands under `gen`.
void AddCommands(cmd::Cli& cli);

}  // namespace vantor::scala_service
