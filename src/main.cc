#include <iostream>

#include "cmd/cli.h"
#include "cmd/family.h"
#include "descriptions/init.h"
#include "families/families.h"
#include "server/server.h"
#include "validate/commands.h"

int main(int argc, char** argv) {
  vantor::cmd::Cli cli(std::cout, std::cerr);
  for (const vantor::run::FamilySpec* family : vantor::families::All()) {
    vantor::cmd::AddFamily(cli, *family);
  }
  vantor::validate::AddCommands(cli);
  cli.SetInitRun(vantor::descriptions::Init);
  cli.SetHttpRun([](const vantor::cmd::HttpFlags& flags) {
    return vantor::server::Serve({flags.host, flags.port}, std::cout, std::cerr);
  });
  return cli.Execute(argc, argv);
}
