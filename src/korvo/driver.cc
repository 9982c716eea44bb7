#include "korvo/driver.h"

#include <memory>

#include "korvo/domain/generator.h"
#include "korvo/project/generator.h"
#include "korvo/settings.h"
#include "run/run.h"

namespace vantor::korvo {
namespace {

// The one place a command becomes a generator. The domain, service and http generators join
// here as they are written; until then their commands create none.
std::unique_ptr<codegen::Generator> NewGenerator(const std::string& command,
                                                 const run::Options& options,
                                                 const std::string& out_dir) {
  if (command == "go-project") {
    return std::make_unique<project::Generator>(options, LoadSettings());
  }
  if (command == "domain") {
    return std::make_unique<domain::Generator>(options, LoadSettings(), out_dir);
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> Generate(const std::string& drume_dir, const std::string& out_dir,
                                  const std::string& command, const run::Options& options,
                                  std::ostream& notices) {
  run::Run run(drume_dir);
  if (std::unique_ptr<codegen::Generator> generator = NewGenerator(command, options, out_dir)) {
    run.generators().RegisterGenerator(std::move(generator));
  }
  return run.Execute(out_dir, notices);
}

}  // namespace vantor::korvo
