/*
 * Builds, for one HTTP service, the Scala protocol files, route class and integration test. Gen
 * resolves the HTTP service named routeName and the service it exposes, chooses the schema
 * (modelName, or else the service's name), and checks every name before building anything. It then
 * derives the packages the generated files import and loads each data struct: RouterData first,
 * because the integration test reads it, then the JSON support (only with a service parent
 * module), the request, the response, the route and the test. The file order is the order the
 * tests expect.
 */
#include "scala_service/http/generator.h"

#include "base/error.h"
#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "dsl/expr/root.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/layout.h"
#include "scala_service/common/model.h"
#include "scala_service/http/integration.h"
#include "scala_service/http/model.h"
#include "scala_service/http/protocol.h"
#include "scala_service/http/route.h"

namespace vantor::scala_service::http {
namespace {

namespace expr = dsl::expr;

// Label naming this generator in the lookup and check errors.
constexpr char kWhat[] = "http路由";

}  // namespace

Generator::Generator(const Options& options)
    : serviceParentModuleName_(options.service_parent_module_name),
      routeName_(options.route_name),
      subProjectName_(options.sub_project_name),
      modelName_(options.model_name) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    if (root == nullptr) continue;
    const expr::HTTPServiceExpr& http_service = FindHttpService(*root, routeName_);
    // An HTTP service that exposes no service cannot be routed, so it is refused before any schema
    // is looked up.
    if (http_service.Service == nullptr) {
      throw Error("HTTP服务 " + codegen::Printable(routeName_) +
                  " 没有对应的服务，无法生成http路由");
    }
    const expr::ServiceExpr& service = *http_service.Service;
    // An empty modelName means the schema named like the service, e.g. "user".
    const expr::SchemaExpr& schema =
        common::FindSchema(*root, modelName_.empty() ? service.Name : modelName_, kWhat);
    // All of these checks run before any data is loaded, so a bad name throws before files are
    // built.
    codegen::scala::RequireWord("HTTP服务名称", http_service.Name());
    common::CheckServiceNames(service);
    common::CheckSchema(schema, kWhat);
    const common::Layout layout(*root, subProjectName_);
    common::CheckedModule("关联服务父模块名称", serviceParentModuleName_);

    // The packages of the files these name: the domain model, the per-request behaviours and
    // the entity behaviour (in the services' parent module), and the protocol files.
    const std::string svc = codegen::CamelCase(service.Name, true);
    // E.g. schema "user" gives "User", so the request object is
    // "<package>.actor.http.protocol.request.UserRequest".
    const std::string e = codegen::CamelCase(schema.Name(), true);
    const std::string domain = common::DomainImport(layout, schema.Name());
    const std::string behaviors =
        layout.Package(common::WithModule("actor.behaviors.application", serviceParentModuleName_));
    // The entity behaviour is named after the service, e.g. UserEntityBehavior, within the
    // services' parent module.
    const std::string entity =
        layout.Package(common::WithModule("actor.behaviors.domain", serviceParentModuleName_)) +
        "." + svc + "EntityBehavior";
    const std::string request_object =
        layout.Package("actor.http.protocol.request") + "." + e + "Request";
    const std::string response_package = layout.Package("actor.http.protocol.response");
    // Imports both the shared response formats and the service's own, e.g. "{ResponseJsonSupport,
    // UserJsonSupport}".
    const std::string json = layout.Package("actor.http.protocol.json") +
                             ".{ResponseJsonSupport, " + svc + "JsonSupport}";

    // Loaded before the test data, which is built from these routes.
    RouterData routes;
    routes.LoadFrom(*root, http_service, layout);
    routes.ProjectImports = {behaviors + "._", json, request_object + "._",
                             response_package + ".FailResponse",
                             response_package + "." + e + "Response._"};
    // The JSON formats import the behaviours from the parent module, so they are produced only
    // when one is given.
    if (!serviceParentModuleName_.empty()) {
      SprayJsonSupportData json;
      json.LoadFrom(*root, schema, service, layout);
      json.ProjectImports = {domain, request_object, response_package + "." + e + "Response._",
                             behaviors + "._"};
      files.push_back(SprayJsonSupportFile(json));
    }
    RequestData request;
    request.LoadFrom(*root, schema, service, layout);
    request.ProjectImports = {domain};
    files.push_back(RequestFile(request));
    SuccessResponseData response;
    response.LoadFrom(schema, service, layout);
    response.ProjectImports = {behaviors + "._"};
    files.push_back(SuccessResponseFile(response));
    files.push_back(RouterFile(routes));
    RouterIntegrationTestData test;
    // The test is built from the routes already loaded, so its requests follow the same paths and
    // verbs.
    test.LoadFrom(http_service, schema, routes, layout);
    test.ProjectImports = {json, response_package + ".FailResponse",
                           response_package + "." + e + "Response._",
                           behaviors + "." + svc + "ServiceBehavior", entity};
    files.push_back(RouterIntegrationTestFile(test));
  }
  return files;
}

}  // namespace vantor::scala_service::http
