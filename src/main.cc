#include <iostream>

#include "cmd/cli.h"
#include "drisk/commands.h"
#include "korvo/commands.h"
#include "mavren/commands.h"
#include "server/server.h"
#include "tessik/commands.h"
#include "validate/commands.h"

int main(int argc, char** argv) {
  vantor::cmd::Cli cli(std::cout, std::cerr);
  vantor::mavren::AddCommands(cli);
  vantor::korvo::AddCommands(cli);
  vantor::drisk::AddCommands(cli);
  vantor::tessik::AddCommands(cli);
  vantor::validate::AddCommands(cli);
  cli.SetHttpRun([](const vantor::cmd::HttpFlags& flags) {
    return vantor::server::Serve({flags.host, flags.port}, std::cout, std::cerr);
  });
  return cli.Execute(argc, argv);
}
