#pragma once
// The gen sub-commands of the description file family.
#include "cmd/cli.h"

namespace vantor::mavren {

// Adds drume-dsl-api, drume-dsl-service, drume-dsl-schema and drume-dsl-attribute under gen.
void AddCommands(cmd::Cli& cli);

}  // namespace vantor::mavren
