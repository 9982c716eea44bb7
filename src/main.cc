#include <iostream>

#include "cmd/cli.h"
#include "korvo/cmd/commands.h"
#include "mavren/cmd/commands.h"

int main(int argc, char** argv) {
  vantor::cmd::Cli cli(std::cout, std::cerr);
  vantor::mavren::AddCommands(cli);
  vantor::korvo::AddCommands(cli);
  return cli.Execute(argc, argv);
}
