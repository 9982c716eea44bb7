#pragma once
// The Go service family's commands: go-project, domain, service and http.
#include <vector>

#include "cmd/cli.h"
#include "run/command.h"

namespace vantor::go_service {

// The family's one table: sub-command names, flags, option keys and generators.
const std::vector<run::CommandSpec>& Commands();

// The family's sub-commands under `gen`.
void AddCommands(cmd::Cli& cli);

}  // namespace vantor::go_service
