/*
 * Generates the application service of one named service: for each description root it finds the
 * service, checks its name, its methods' names and the parent module path, then emits the service
 * file and one input file for each method whose payload is an object. EntityOf ties the service to
 * the schema of the same name, and both the service file and CheckMethod build each method's data
 * against that schema. CheckMethod bundles the per-method checks Gen performs and discards the
 * method data it builds.
 */
#include "go_service/service/generator.h"

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "dsl/expr/root.h"
#include "go_service/input_fields.h"
#include "go_service/names.h"
#include "go_service/service/beego/input.h"
#include "go_service/service/common/service.h"

namespace vantor::go_service::service {
namespace {

namespace expr = dsl::expr;

std::string ListNames(const std::vector<expr::ServiceExpr*>& services) {
  std::string names;
  // The separator is added only after the first name, so services A and B give "A, B".
  for (const expr::ServiceExpr* s : services) names += (names.empty() ? "" : ", ") + s->Name;
  // An empty service list gives a fixed placeholder text, so the error message never ends on
  // nothing.
  return names.empty() ? "（无）" : names;
}

}  // namespace

const expr::SchemaExpr* EntityOf(const expr::RootExpr& root, const expr::ServiceExpr& service) {
  // The dynamic_cast yields null both when no schema has the service's name and when that name
  // belongs to something that is not a SchemaExpr.
  return dynamic_cast<const expr::SchemaExpr*>(root.Schema(service.Name));
}

void CheckServiceName(const expr::ServiceExpr& service) {
  // Names Go means otherwise are adjusted where they stand as variables (VarName); names that
  // cannot become Go at all are refused.
  CheckModelName("服务名称", service.Name);
}

void CheckMethodNames(const expr::MethodExpr& method) {
  // Method names only ever stand with a suffix or capitalised: keywords are fine.
  codegen::golang::RequireIdentifier("方法名称", method.Name + "_");
  // A payload that is not an object has no members whose names need checking.
  if (const expr::Object* payload = expr::AsObject(method.Payload->Type)) {
    CheckGoNames("方法 " + method.Name + " 的payload", *payload);
  }
  CheckInputFields(method);
}

void CheckMethod(const expr::RootExpr& root, const expr::ServiceExpr& service,
                 const expr::MethodExpr& method) {
  CheckMethodNames(method);
  // The method data is thrown away; the call is made only for the Error it raises when the method
  // cannot be written on the entity.
  common::MethodDataOf(service, method, EntityOf(root, service));
}

Generator::Generator(const Options& options, Settings settings)
    : serviceName_(options.service_name),
      parentModuleName_(options.parent_module_name),
      settings_(std::move(settings)) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    // Roots of any other kind are skipped without error.
    if (root == nullptr) continue;
    const expr::ServiceExpr* service = root->Service(serviceName_);
    if (service == nullptr) {
      throw Error("找不到名为" + serviceName_ + "的服务，无法生成应用服务；描述中的服务有：" +
                  ListNames(root->Services));
    }
    CheckServiceName(*service);
    // Every method name is checked before the parent module and the service data are processed, so
    // a bad name stops this root before any of its files are added.
    for (const expr::MethodExpr* method : service->Methods) CheckMethodNames(*method);
    // The parent module is a path of packages inside pkg/application.
    const std::string module =
        codegen::golang::CheckedPackagePath("服务父模块名称", parentModuleName_);
    expr::ProjectExpr empty_project;
    // A root without a project falls back to a default-constructed local project, so LoadFrom and
    // the input files always get a reference.
    const expr::ProjectExpr& project = root->Project ? *root->Project : empty_project;
    const expr::SchemaExpr* entity = EntityOf(*root, *service);
    // Entity names are checked only when the entity exists; methods that need a missing entity are
    // refused later by MethodDataOf inside LoadFrom.
    if (entity != nullptr) CheckGoNames(*entity);

    common::ServiceData data;
    data.LoadFrom(*service, project, module, entity);
    files.push_back(common::ServiceFile(data, settings_));
    for (const expr::MethodExpr* method : service->Methods) {
      // Only object payloads get an input file, matching the payloads whose names CheckMethodNames
      // checked.
      if (expr::AsObject(method->Payload->Type) == nullptr) continue;
      beego::InputData input;
      input.LoadFrom(method->Type, *method, project, root->arena());
      files.push_back(beego::InputFile(input, module));
    }
  }
  return files;
}

}  // namespace vantor::go_service::service
