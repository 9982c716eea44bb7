#pragma once
// The application service generator (`service`): the service file of one service of the
// description folder and the command or query file of each of its methods.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "dsl/expr/root.h"
#include "dsl/expr/schema.h"
#include "go_service/settings.h"
#include "run/options.h"

namespace vantor::go_service::service {

// The options of the command, as its declaration binds them.
struct Options {
  std::string service_name;
  std::string parent_module_name;
};

// The schema the service's create/update/remove/get/list methods work on: the one named like
// the service, or null.
const dsl::expr::SchemaExpr* EntityOf(const dsl::expr::RootExpr& root,
                                      const dsl::expr::ServiceExpr& service);
// What the generator refuses of a service's name: one that cannot become Go (CheckModelName).
void CheckServiceName(const dsl::expr::ServiceExpr& service);
// What it refuses of a method's names: a method name, payload member or schema the payload uses
// that cannot become Go, and payload leaves that would make clashing input fields.
void CheckMethodNames(const dsl::expr::MethodExpr& method);
// Everything it refuses of one method of `service`: its names, and what the service file needs
// of it (MethodDataOf) with the service's entity.
void CheckMethod(const dsl::expr::RootExpr& root, const dsl::expr::ServiceExpr& service,
                 const dsl::expr::MethodExpr& method);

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
