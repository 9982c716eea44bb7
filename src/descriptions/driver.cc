/*
 * Runs one description command on a folder. It finds the command's spec, builds its generator from
 * the options, checks the folder layout, records the run and then generates. An unknown command or
 * a null factory result leaves the registry empty, but the layout is still checked.
 */
#include "descriptions/driver.h"

#include "codegen/generator.h"
#include "descriptions/commands.h"
#include "descriptions/layout.h"
#include "run/run.h"

namespace vantor::descriptions {

std::vector<std::string> Generate(const std::string& out_dir, const std::string& command,
                                  const run::Options& options, std::ostream& notices,
                                  codegen::Regeneration* regen, const dsl::FileReader* reader) {
  // With no reader given, files are read from disk.
  const dsl::FileReader& files = reader != nullptr ? *reader : dsl::DiskFiles();
  codegen::GeneratorRegistry registry;
  if (const run::CommandSpec* spec = run::FindCommand(Commands(), command)) {
    if (auto generator = spec->factory(*spec, options, {out_dir, files})) {
      registry.RegisterGenerator(std::move(generator));
    }
  }
  // The generator's own option checks run only inside registry.Generate, so a broken layout is
  // reported before them and before anything is written.
  CheckLayout(out_dir, files);
  run::Describe(regen, command, options);
  return registry.Generate({}, out_dir, notices, regen);
}

}  // namespace vantor::descriptions
