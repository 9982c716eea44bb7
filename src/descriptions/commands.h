#pragma once
// The description file family's commands: drume-dsl-api, drume-dsl-service, drume-dsl-schema and
// drume-dsl-attribute.
#include <vector>

#include "cmd/cli.h"
#include "run/command.h"

namespace vantor::descriptions {

// The family's one table: sub-command names, flags, option keys and generators.
const std::vector<run::CommandSpec>& Commands();

// The family's sub-commands under `gen`.
void AddCommands(cmd::Cli& cli);

}  // namespace vantor::descriptions
