/*
 * Assembles the command line from every family's commands, the validation commands, the init
 * handler and the HTTP server handler. It then runs whichever command argv names and returns its
 * exit status.
 */
#include <iostream>

#include "cmd/cli.h"
#include "cmd/family.h"
#include "descriptions/init.h"
#include "families/families.h"
#include "run/run.h"
#include "server/server.h"
#include "validate/commands.h"

int main(int argc, char** argv) {
  vantor::cmd::Cli cli(std::cout, std::cerr);
  for (const vantor::run::FamilySpec* family : vantor::families::All()) {
    vantor::cmd::AddFamily(cli, *family);
  }
  vantor::validate::AddCommands(cli);
  cli.SetInitRun(vantor::descriptions::Init);
  // One generation per process: its model goes with the process. The service runs many.
  vantor::run::LeaveModelsToExit(true);
  cli.SetHttpRun([](const vantor::cmd::HttpFlags& flags) {
    // Set back before Serve starts, so the HTTP run alone runs with the process-wide setting off.
    vantor::run::LeaveModelsToExit(false);
    return vantor::server::Serve({flags.host, flags.port, flags.allow_origins}, std::cout,
                                 std::cerr);
  });
  return cli.Execute(argc, argv);
}
