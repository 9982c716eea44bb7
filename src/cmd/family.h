#pragma once
// A family's commands under `gen`, made from its command table.
#include "cmd/cli.h"
#include "run/family.h"

namespace vantor::cmd {

// Adds one sub-command per row of the family's table (the family must outlive `cli`), with one
// flag per option that has one. Each fills a fresh options map from its flags, every flagged
// option present, and hands it to the family's run.
void AddFamily(Cli& cli, const run::FamilySpec& family);

}  // namespace vantor::cmd
