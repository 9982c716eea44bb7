#pragma once
// The project skeleton generator (`go-project`): the fixed frame of a Go service project, with
// the web, persistence, messaging and deployment pieces its options ask for.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "go_service/settings.h"
#include "go_service/technology.h"
#include "run/command.h"
#include "run/options.h"

namespace vantor::go_service::project {

// The options of the command, as its declaration binds them.
struct Options {
  std::string web_framework;
  std::string persistence_framework;
  std::string mom_framework;
  std::string deploy_way;
};

class Generator : public codegen::Generator {
 public:
  // The context's out_dir is where the project goes: a configuration there keeps its key.
  Generator(const Options& options, Settings settings, const run::GenContext& context);

  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Project-Skeleton"; }

 private:
  WebFramework web_;
  PersistenceFramework persistence_;
  MomFramework mom_;
  DeployWay deploy_;
  Settings settings_;
  std::string out_dir_;
  const dsl::FileReader& files_;
};

}  // namespace vantor::go_service::project
