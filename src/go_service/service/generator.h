#pragma once
// The application service generator (`service`): the service file of one service of the
// description folder and the command or query file of each of its methods.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "go_service/settings.h"
#include "run/options.h"

namespace vantor::go_service::service {

// The options of the command, as its declaration binds them.
struct Options {
  std::string service_name;
  std::string parent_module_name;
};

class Generator : public codegen::Generator {
 public:
  Generator(const Options& options, Settings settings);

  // Throws Error, before anything is written, when there is no service of that name (listing
  // the services there are), when a name cannot become a Go identifier or package, and when a
  // method cannot be written (see ServiceData::LoadFrom).
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Service"; }

 private:
  std::string serviceName_;
  std::string parentModuleName_;
  Settings settings_;
};

}  // namespace vantor::go_service::service
