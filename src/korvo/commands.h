#pragma once
// The Go service family's sub-commands under `gen`: go-project, domain, service and http.
#include "cmd/cli.h"

namespace vantor::korvo {

void AddCommands(cmd::Cli& cli);

}  // namespace vantor::korvo
