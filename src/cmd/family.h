#pragma once
// A family's commands under `gen`, made from its command table.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cmd/cli.h"
#include "run/command.h"
#include "run/options.h"
#include "run/run.h"

namespace vantor::cmd {

// Runs one command of the family: the run's inputs, the table row, the options from its flags.
using RunCommand = std::function<std::vector<std::string>(
    const run::Inputs&, const run::CommandSpec&, const run::Options&, std::ostream& notices)>;

// Adds one sub-command per row of `table` (which must outlive `cli`). Each fills a fresh options
// map from its flags, every key of the row present, and hands it to `run`. With
// `ignore_positionals`, arguments that are not flags are accepted and ignored; otherwise the
// parser refuses them.
void AddFamily(Cli& cli, const std::vector<run::CommandSpec>& table, RunCommand run,
               bool ignore_positionals);

// A family that reads the description folder and writes under the code root: each sub-command
// runs run::GenerateFromTable with its row; arguments that are not flags are ignored.
void AddCodeFamily(Cli& cli, const std::vector<run::CommandSpec>& table);

}  // namespace vantor::cmd
