#pragma once
// The HTTP routes generator (`akka-http`): for one HTTP service, the request bodies and success
// responses of its service's methods, their JSON formats (when a service parent module is given),
// the Akka HTTP route class that asks the service's proxy actor, and the route's integration test.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::scala_service::http {

// The options of the command, as its declaration binds them.
struct Options {
  std::string service_parent_module_name;
  std::string route_name;
  std::string sub_project_name;
  std::string model_name;
};

class Generator : public codegen::Generator {
 public:
  explicit Generator(const Options& options);

  // Throws Error, before anything is written, when the HTTP service named routeName or the schema
  // (modelName, else the one named like the exposed service) is missing, listing those there are;
  // when the schema or a payload is not an object; when an endpoint has no route Akka HTTP can
  // serve; and when a name cannot be written in Scala.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Http"; }

 private:
  std::string serviceParentModuleName_;
  std::string routeName_;
  std::string subProjectName_;
  std::string modelName_;
};

}  // namespace vantor::scala_service::http
