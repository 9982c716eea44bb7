#pragma once
// The HTTP API generator (`http`): the beego router, controller and integration tests of one
// HTTP service of the description folder.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "dsl/expr/http.h"
#include "go_service/settings.h"
#include "go_service/technology.h"
#include "run/command.h"
#include "run/options.h"

namespace vantor::go_service::http {

// The options of the command, as its declaration binds them.
struct Options {
  std::string schema_name;
  std::string service_parent_module_name;
  std::string route_name;
  std::string web_framework;
};

// What the generator refuses of an HTTP service's names and of its service's: names that cannot
// become Go (CheckModelName).
void CheckHTTPServiceNames(const dsl::expr::HTTPServiceExpr& service);
// What it refuses of an endpoint's names: a method name that cannot become Go or that would
// replace a method of beego.Controller, and the method's payload names (as the service generator).
void CheckEndpointNames(const dsl::expr::HTTPEndpointExpr& endpoint);
// Everything it refuses of one endpoint of `service`: its names and its controller method
// (beego::ControllerMethodOf).
void CheckEndpoint(const dsl::expr::HTTPServiceExpr& service,
                   const dsl::expr::HTTPEndpointExpr& endpoint);

class Generator : public codegen::Generator {
 public:
  // The context tells whether the project's beego start-up exists.
  Generator(const Options& options, Settings settings, const run::GenContext& context);

  // Writes nothing unless webFramework is "beego". Throws Error, before anything is written,
  // when there is no HTTP service of that name (listing those there are), and when a name or an
  // endpoint cannot become Go (CheckHTTPServiceNames, CheckEndpoint).
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Http"; }

 private:
  std::string schemaName_;
  std::string serviceParentModuleName_;
  std::string routeName_;
  WebFramework web_;
  Settings settings_;
  std::string out_dir_;
  const dsl::FileReader& files_;
};

}  // namespace vantor::go_service::http
