/*
 * Generate passes the command table from Commands() and its own arguments to
 * run::GenerateFromTable, which runs the generator the command names.
 */
#include "scala_service/driver.h"

#include "run/run.h"
#include "scala_service/commands.h"

namespace vantor::scala_service {

std::vector<std::string> Generate(const std::string& drume_dir, const std::string& out_dir,
                                  const std::string& command, const run::Options& options,
                                  std::ostream& notices) {
  return run::GenerateFromTable(Commands(), drume_dir, out_dir, command, options, notices);
}

}  // namespace vantor::scala_service
