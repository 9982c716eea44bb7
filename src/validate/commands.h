#pragma once
// `vantor validate` (every problem of a description folder, with positions) and `vantor schema`
// (the JSON Schema of one kind of description file, for editors).
#include "cmd/cli.h"

namespace vantor::validate {

// The kinds `vantor schema` knows, in the order its help lists them.
inline constexpr const char* kSchemaKinds[] = {"project", "attribute", "schema",
                                               "service", "method",    "http"};

void AddCommands(cmd::Cli& cli);

}  // namespace vantor::validate
