/*
 * Runs one named command of this family over a description folder, writing its notices to the
 * stream and returning what Execute returns.
 */
#include "tessik/driver.h"

#include "run/run.h"
#include "tessik/commands.h"

namespace vantor::tessik {

std::vector<std::string> Generate(const std::string& drume_dir, const std::string& out_dir,
                                  const std::string& command, const run::Options& options,
                                  std::ostream& notices) {
  run::Run run(drume_dir);
  // An unknown command name, or a factory that returns null, registers no generator, yet the run
  // still executes.
  if (const run::CommandSpec* spec = run::FindCommand(Commands(), command)) {
    if (auto generator = spec->factory(options, {out_dir, run.files()})) {
      run.generators().RegisterGenerator(std::move(generator));
    }
  }
  return run.Execute(out_dir, notices);
}

}  // namespace vantor::tessik
