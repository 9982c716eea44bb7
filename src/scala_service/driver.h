#pragma once
// The Scala actor family's driver: one run of the generator a command names.
#include <iosfwd>
#include <string>
#include <vector>

#include "run/options.h"

namespace vantor::scala_service {

// Creates the generator of `command` ("actor", "domain", "http", "read") from `options`, reads
// the description folder `drume_dir` and renders into `out_dir`; returns the sorted absolute
// paths written. Any other command registers nothing: the folder is still read.
std::vector<std::string> Generate(const std::string& drume_dir, const std::string& out_dir,
                                  const std::string& command, const run::Options& options,
                                  std::ostream& notices);

}  // namespace vantor::scala_service
