/*
 * Runs one description-file command: the command name picks at most one generator, the output
 * folder's layout is checked, and the registry generates into that folder, reporting through
 * notices.
 */
#include "mavren/driver.h"

#include <memory>

#include "codegen/generator.h"
#include "mavren/api/generator.h"
#include "mavren/attribute/generator.h"
#include "mavren/schema/generator.h"
#include "mavren/service/generator.h"
#include "mavren/layout.h"

namespace vantor::mavren {

namespace {

std::unique_ptr<codegen::Generator> NewGenerator(const std::string& command,
                                                 const run::Options& options) {
  if (command == "api") return std::make_unique<api::Generator>(options);
  if (command == "schema") return std::make_unique<schema::Generator>(options);
  if (command == "service") return std::make_unique<service::Generator>(options);
  if (command == "attribute") return std::make_unique<attribute::Generator>(options);
  return nullptr;
}

}  // namespace

std::vector<std::string> Generate(const std::string& out_dir, const std::string& command,
                                  const run::Options& options, std::ostream& notices) {
  codegen::GeneratorRegistry registry;
  // An unknown command registers nothing, yet the layout check and the registry's Generate still
  // run.
  if (auto generator = NewGenerator(command, options)) {
    registry.RegisterGenerator(std::move(generator));
  }
  // Runs before generation, so a failed check throws before the registry writes anything.
  CheckLayout(out_dir);
  return registry.Generate({}, out_dir, notices);
}

}  // namespace vantor::mavren
