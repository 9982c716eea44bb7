#pragma once
// A family of generators as the front ends see it: its name, the REST prefix of its routes, its
// command table and how one of its commands runs. The command line and the REST service are both
// made from the list of families (families/families.h); neither knows a family by name.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "run/command.h"
#include "run/options.h"
#include "run/run.h"

namespace vantor::run {

// Runs one command of a family: the run's inputs, the table row, the options of the command.
// Returns the sorted absolute paths written.
using RunCommand = std::function<std::vector<std::string>(const Inputs&, const CommandSpec&,
                                                          const Options&, std::ostream& notices)>;

struct FamilySpec {
  std::string name;
  std::string route_prefix;  // REST paths are the prefix and a command's route
  // Code families read the description folder and write under the code root (and ignore command
  // line arguments that are not flags); the description file family writes into the description
  // folder itself and refuses them.
  bool writes_code = true;
  const std::vector<CommandSpec>* commands = nullptr;
  RunCommand run;
};

// The run of a code family: run::GenerateFromTable over `table`, which must outlive the result.
RunCommand CodeFamilyRun(const std::vector<CommandSpec>& table);

}  // namespace vantor::run
