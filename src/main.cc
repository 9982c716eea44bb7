#include <iostream>

#include "cmd/cli.h"
#include "descriptions/commands.h"
#include "go_service/commands.h"
#include "openapi/commands.h"
#include "scala_service/commands.h"
#include "server/server.h"
#include "validate/commands.h"

int main(int argc, char** argv) {
  vantor::cmd::Cli cli(std::cout, std::cerr);
  vantor::descriptions::AddCommands(cli);
  vantor::go_service::AddCommands(cli);
  vantor::scala_service::AddCommands(cli);
  vantor::openapi::AddCommands(cli);
  vantor::validate::AddCommands(cli);
  cli.SetHttpRun([](const vantor::cmd::HttpFlags& flags) {
    return vantor::server::Serve({flags.host, flags.port}, std::cout, std::cerr);
  });
  return cli.Execute(argc, argv);
}
