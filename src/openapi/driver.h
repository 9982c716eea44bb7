#pragma once
// The OpenAPI family's driver: one run of its generator.
#include <iosfwd>
#include <string>
#include <vector>

#include "run/options.h"

namespace vantor::openapi {

// Creates the generator `command` names ("openapi") from `options`, reads the description folder
// `drume_dir` and renders into `out_dir`; returns the sorted absolute paths written. Any other
// command registers nothing: the folder is still read and nothing is written.
std::vector<std::string> Generate(const std::string& drume_dir, const std::string& out_dir,
                                  const std::string& command, const run::Options& options,
                                  std::ostream& notices);

}  // namespace vantor::openapi
