#include <iostream>

#include "cmd/cli.h"

int main(int argc, char** argv) {
  vantor::cmd::Cli cli(std::cout, std::cerr);
  return cli.Execute(argc, argv);
}
