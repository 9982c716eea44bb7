#include "run/run.h"

#include "dsl/parser/register.h"
#include "run/command.h"

namespace vantor::run {

Run::Run(std::string drume_dir, const dsl::FileReader* files)
    : drume_dir_(std::move(drume_dir)), files_(files != nullptr ? files : &dsl::DiskFiles()) {
  dsl_.RegisterRoot(&root_);
  dsl::parser::RegisterParsers(dsl_, &root_, drume_dir_, *files_);
}

std::vector<std::string> Run::Execute(const std::string& out_dir, std::ostream& notices) {
  dsl_.RunDSL();
  return generators_.Generate(dsl_.Roots(), out_dir, notices);
}

std::vector<std::string> GenerateFromTable(const std::vector<CommandSpec>& table,
                                           const std::string& drume_dir, const std::string& out_dir,
                                           const std::string& command, const Options& options,
                                           std::ostream& notices) {
  Run run(drume_dir);
  if (const CommandSpec* spec = FindCommand(table, command)) {
    if (auto generator = spec->factory(*spec, options, {out_dir, run.files()})) {
      run.generators().RegisterGenerator(std::move(generator));
    }
  }
  return run.Execute(out_dir, notices);
}

}  // namespace vantor::run
