/*
 * Runs generation for one command by handing this family's command table, the directories, options
 * and notice stream to run::GenerateFromTable, and returns its list unchanged.
 */
#include "go_service/driver.h"

#include "go_service/commands.h"
#include "run/run.h"

namespace vantor::go_service {

std::vector<std::string> Generate(const std::string& drume_dir, const std::string& out_dir,
                                  const std::string& command, const run::Options& options,
                                  std::ostream& notices) {
  return run::GenerateFromTable(Commands(), drume_dir, out_dir, command, options, notices);
}

}  // namespace vantor::go_service
