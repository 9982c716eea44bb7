#pragma once
// The HTTP API generator (`http`): the beego router, controller and integration tests of one
// HTTP service of the description folder.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "go_service/settings.h"
#include "run/command.h"
#include "run/options.h"

namespace vantor::go_service::http {

class Generator : public codegen::Generator {
 public:
  // Reads the option keys schemaName, serviceParentModuleName, routeName and webFramework; an
  // absent key leaves it empty. The context tells whether the project's beego start-up exists.
  Generator(const run::Options& options, Settings settings, const run::GenContext& context);

  // Writes nothing unless webFramework is "beego". Throws Error, before anything is written,
  // when there is no HTTP service of that name (listing those there are), when it has no base
  // path or an endpoint no route, and when a name cannot become a Go identifier.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Http"; }

 private:
  std::string schemaName_;
  std::string serviceParentModuleName_;
  std::string routeName_;
  std::string webFramework_;
  Settings settings_;
  std::string out_dir_;
  const dsl::FileReader& files_;
};

}  // namespace vantor::go_service::http
