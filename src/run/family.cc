/*
 * Wraps a code family's command table as a RunCommand that hands the inputs' folders, regeneration
 * and reader to GenerateFromTable.
 */
#include "run/family.h"

namespace vantor::run {

RunCommand CodeFamilyRun(const std::vector<CommandSpec>& table) {
  return [&table](const Inputs& in, const CommandSpec& spec, const Options& options,
                  std::ostream& notices) {
    return GenerateFromTable(table, in.DrumeDir(), in.CodeOutDir(), spec.command, options, notices,
                             in.regen, in.files);
  };
}

}  // namespace vantor::run
