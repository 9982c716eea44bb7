#pragma once
// The OpenAPI family's commands: openapi.
#include <vector>

#include "cmd/cli.h"
#include "run/command.h"

namespace vantor::openapi {

// The family's one table: sub-command names, flags, option keys and generators.
const std::vector<run::CommandSpec>& Commands();

// The family's sub-commands under `gen`.
void AddCommands(cmd::Cli& cli);

}  // namespace vantor::openapi
