#pragma once
// The description file family: writes new attribute, schema, service and method, and HTTP API
// files into a description folder.
#include <iosfwd>
#include <string>
#include <vector>

#include "codegen/regeneration.h"
#include "dsl/engine/file_reader.h"
#include "run/options.h"

namespace vantor::descriptions {

// Runs the generator of `command` ("api", "schema", "service" or "attribute"; any other command
// runs none) with `options` on the description folder `out_dir` and returns the sorted absolute
// paths written.
//
// These generators read nothing of the model, so the description files are not read: a folder
// whose files are incomplete (a method referring to an attribute file not written yet) must stay
// repairable with these very commands. Only the folder's layout is checked first, failing with
// the reader's own errors before anything is written.
std::vector<std::string> Generate(const std::string& out_dir, const std::string& command,
                                  const run::Options& options, std::ostream& notices,
                                  codegen::Regeneration* regen = nullptr,
                                  const dsl::FileReader* files = nullptr);

}  // namespace vantor::descriptions
