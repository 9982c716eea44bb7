/*
 * Generates the beego HTTP port of a Go service for the HTTP service named by the route option.
 * Gen walks each description root, throws when that service is missing, and produces files only
 * when the chosen web framework is beego. In that case it checks the names, then fills the router,
 * controller and suite data and writes their files, plus one integration test case file per
 * endpoint. Which persistence start-up already exists under the output directory decides how test
 * cases insert rows. CheckEndpoint pairs the name checks with ControllerMethodOf, so an endpoint
 * can be refused without generating anything.
 */
#include "go_service/http/generator.h"

#include <set>

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "codegen/naming.h"
#include "dsl/expr/http.h"
#include "go_service/http/beego/port.h"
#include "go_service/input_fields.h"
#include "go_service/names.h"
#include "go_service/start_up.h"

namespace vantor::go_service::http {
namespace {

namespace expr = dsl::expr;

// Methods of beego.Controller that a handler of the same name would replace with another
// signature (the controller would no longer be a beego controller) or silently override (the
// per-request hooks). The HTTP verbs take no arguments either way and may be replaced.
const std::set<std::string>& ControllerMethods() {
  // Built once on first call; an endpoint is refused when the upper camel-case form of its method
  // name is in this set.
  static const std::set<std::string> names = {
      "Init",           "Prepare",         "Finish",          "Render",
      "RenderString",   "RenderBytes",     "Redirect",        "SetData",
      "Abort",          "CustomAbort",     "StopRun",         "URLFor",
      "ServeJSON",      "ServeJSONP",      "ServeXML",        "ServeYAML",
      "ServeFormatted", "Input",           "ParseForm",       "GetString",
      "GetStrings",     "GetInt",          "GetInt8",         "GetUint8",
      "GetInt16",       "GetUint16",       "GetInt32",        "GetUint32",
      "GetInt64",       "GetUint64",       "GetBool",         "GetFloat",
      "GetFile",        "GetFiles",        "SaveToFile",      "StartSession",
      "SetSession",     "GetSession",      "DelSession",      "SessionRegenerateID",
      "DestroySession", "IsAjax",          "GetSecureCookie", "SetSecureCookie",
      "XSRFToken",      "CheckXSRFCookie", "XSRFFormHTML",    "GetControllerAndAction",
      "HandlerFunc",    "URLMapping",      "Mapping"};
  return names;
}

std::string ListNames(const std::vector<expr::HTTPServiceExpr*>& services) {
  std::string names;
  for (const expr::HTTPServiceExpr* s : services) {
    // The separator is added only once a name is already present, so the names come out joined by
    // ", " with nothing leading.
    names += (names.empty() ? "" : ", ") + s->HttpServiceName;
  }
  // An empty list yields a placeholder, so the missing-service error still ends with a readable
  // list.
  return names.empty() ? "（无）" : names;
}

// The schema of the test cases: the one named, else the one named like the exposed service, else
// the one named like the service's parent module; plain schemas only.
const expr::SchemaExpr* TestSchema(const expr::RootExpr& root, const expr::HTTPServiceExpr& service,
                                   const std::string& schema_name,
                                   const std::string& parent_module) {
  auto plain = [&](const std::string& name) {
    // The dynamic_cast drops schemas of any other kind, so such a schema counts as not found.
    return dynamic_cast<const expr::SchemaExpr*>(root.Schema(name));
  };
  // An explicit name never falls back: if it names no plain schema the result is null, and Gen
  // turns that into an error.
  if (!schema_name.empty()) return plain(schema_name);
  if (service.Service != nullptr) {
    if (const expr::SchemaExpr* s = plain(service.Service->Name)) return s;
  }
  // May be null, in which case the test cases insert no row.
  return plain(parent_module);
}

}  // namespace

void CheckHTTPServiceNames(const expr::HTTPServiceExpr& service) {
  // These names stand only capitalised or with a suffix in the port's code.
  CheckModelName("HTTP服务名称", service.HttpServiceName);
  if (service.Service != nullptr) {
    CheckModelName("服务名称", service.Service->Name);
  }
}

void CheckEndpointNames(const expr::HTTPEndpointExpr& endpoint) {
  const expr::MethodExpr& method = *endpoint.Method;
  codegen::golang::RequireIdentifier("方法名称", method.Name + "_");
  // The name is compared in the form the controller method will have, so differently spelled names
  // that give the same method still collide.
  if (ControllerMethods().count(codegen::CamelCase(method.Name, true))) {
    throw Error("方法名称 \"" + method.Name + "\" 会成为控制器方法 " +
                codegen::CamelCase(method.Name, true) +
                "，与beego.Controller的同名方法冲突，请修改描述中的名称");
  }
  CheckInputFields(method);
  if (const expr::Object* payload = expr::AsObject(method.Payload->Type)) {
    CheckGoNames("方法 " + method.Name + " 的payload", *payload);
  }
}

void CheckEndpoint(const expr::HTTPServiceExpr& service, const expr::HTTPEndpointExpr& endpoint) {
  CheckEndpointNames(endpoint);
  // The result is discarded; the call only runs ControllerMethodOf's refusals on the endpoint.
  beego::ControllerMethodOf(service, endpoint);
}

Generator::Generator(const Options& options, Settings settings, const run::GenContext& context)
    : schemaName_(options.schema_name),
      serviceParentModuleName_(options.service_parent_module_name),
      routeName_(options.route_name),
      web_(ChooseWebFramework(options.web_framework)),
      settings_(std::move(settings)),
      out_dir_(context.out_dir),
      files_(context.files) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    // Roots of other kinds are skipped silently.
    if (root == nullptr) continue;
    const std::vector<expr::HTTPServiceExpr*> none;
    // Without an API or HTTP section the list is empty, so the error below reports the
    // placeholder.
    const auto& services = root->API && root->API->HTTP ? root->API->HTTP->Services : none;
    const expr::HTTPServiceExpr* service =
        root->API && root->API->HTTP ? root->API->HTTP->Service(routeName_) : nullptr;
    if (service == nullptr) {
      throw Error("找不到名为" + routeName_ + "的HTTP服务，无法生成http端口；描述中的HTTP服务有：" +
                  ListNames(services));
    }
    // For other frameworks the service must still exist, but nothing is generated from this root.
    if (web_ != WebFramework::kBeego) continue;
    // A finalized HTTP service has a base path ("/" when its file gives none).
    if (service->Paths.empty()) {
      throw Fault("HTTP服务 " + routeName_ + " 没有基础路径，无法生成路由");
    }
    CheckHTTPServiceNames(*service);
    for (const expr::HTTPEndpointExpr* endpoint : service->HTTPEndpoints) {
      CheckEndpointNames(*endpoint);
    }
    // Checked once and reused both as the controller's parent module and as the last schema
    // fallback.
    const std::string module =
        codegen::golang::CheckedPackagePath("关联服务父模块名称", serviceParentModuleName_);

    expr::ProjectExpr empty_project;
    // A default project lets the loaders run when the description has none; its repository is then
    // the default string.
    const expr::ProjectExpr& project = root->Project ? *root->Project : empty_project;
    beego::RouterData router;
    router.LoadFrom(*service, project);
    beego::ControllerData controller;
    controller.LoadFrom(*service, project, module);
    // The test cases prepare rows through the project's persistence start-up, when it has one.
    std::string database;
    // Order matters: "pg" wins when both start-ups exist, and with neither the database stays
    // empty and no row is inserted.
    for (const char* framework : {"pg", "beego"}) {
      if (files_.IsFile(out_dir_ + "/pkg/infrastructure/" + framework + "/init.go")) {
        database = framework;
        break;
      }
    }
    beego::IntegrationTestSuiteData suite;
    suite.LoadFrom(*service, project, database);
    // Filled from the output tree rather than by LoadFrom: the suite loads the beego start-up only
    // when that file exists.
    suite.WithPort = files_.IsFile(out_dir_ + "/pkg/port/beego/beego.go");
    files.push_back(beego::RouterFile(router));
    files.push_back(beego::ControllerFile(controller, settings_));
    files.push_back(beego::IntegrationTestSuiteFile(suite));
    const expr::SchemaExpr* schema = TestSchema(*root, *service, schemaName_, module);
    // Only a missing explicitly named schema is an error; a missing fallback leaves the schema
    // null.
    if (!schemaName_.empty() && schema == nullptr) {
      throw Error("找不到名为" + schemaName_ + "的schema，无法生成集成测试");
    }
    for (const expr::HTTPEndpointExpr* endpoint : service->HTTPEndpoints) {
      beego::IntegrationTestCaseData test;
      // Each endpoint gets its own test case file, all sharing the same schema and database.
      test.LoadFrom(*endpoint, schema, project, database);
      files.push_back(beego::IntegrationTestCaseFile(test));
    }
    // The start-up serves no route until it imports the routers package.
    if (auto start_up = BlankImportAddition(files_, out_dir_, "pkg/port/beego/beego.go",
                                            project.Repository + "/pkg/port/beego/routers")) {
      files.push_back(std::move(*start_up));
    }
  }
  // Files from every beego root are gathered into one list.
  return files;
}

}  // namespace vantor::go_service::http
