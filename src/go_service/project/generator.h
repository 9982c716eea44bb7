#pragma once
// The project skeleton generator (`go-project`): the fixed frame of a Go service project, with
// the web, persistence, messaging and deployment pieces its options ask for.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "go_service/settings.h"
#include "run/options.h"

namespace vantor::go_service::project {

class Generator : public codegen::Generator {
 public:
  // Reads the option keys webFramework, persistenceFramework, momFramework and deployWay; an
  // absent key leaves its field empty.
  Generator(const run::Options& options, Settings settings);

  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Project-Skeleton"; }

 private:
  std::string webFramework_;
  std::string persistenceFramework_;
  std::string momFramework_;
  std::string deployWay_;
  Settings settings_;
};

}  // namespace vantor::go_service::project
