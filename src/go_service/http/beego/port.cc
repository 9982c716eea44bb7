/*
 * Generates the beego port of an HTTP service. It writes a router file registering each route, a
 * controller file with one action per endpoint, a Ginkgo suite that serves the application on a
 * test server, and one test case file per endpoint. Each *Data::LoadFrom reads the DSL service or
 * endpoint into plain fields, throwing when an endpoint lacks a route or a parameter has no
 * matching payload attribute. Each *File function then puts those fields into a record for its
 * templates and wraps the sections in GoFile. The suite and case files of a service share one
 * directory and package.
 */
#include "go_service/http/beego/port.h"

#include <set>

#include "base/error.h"
#include "codegen/golang/finalize.h"
#include "codegen/golang/header.h"
#include "codegen/golang/naming.h"
#include "codegen/golang/types.h"
#include "codegen/naming.h"
#include "codegen/template_registry.h"
#include "dsl/expr/flatten.h"
#include "go_service/dependencies.h"
#include "go_service/domain/pg/column.h"
#include "go_service/domain/pg/model.h"
#include "go_service/files.h"
#include "go_service/http/beego/params.h"
#include "go_service/input_fields.h"
#include "go_service/names.h"

namespace vantor::go_service::http::beego {
namespace {

namespace expr = dsl::expr;

// One beego.Router call per RouterMaps entry; MappingMethod has beego's verb:Action form, such as
// Get:GetUser, binding that verb on the path to the controller's action method.
constexpr char kRouterInitFunc[] = R"(
func init() {
{{- range .RouterMaps }}
	beego.Router("{{ .RootPath }}", &controllers.{{ $.FirstUpperName }}Controller{}, "{{ .MappingMethod }}")
{{- end }}
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kRouterInitFunc, "go/router-init-func",
    "beego router: the init function that registers every controller route of a service");

// decodeBody reads the raw body from the context data key requestBody, not from the request
// itself, and a missing or empty body leaves the input untouched. Every action and every failed
// parameter read ends through answer, which sends either the result or the error as JSON.
constexpr char kControllerStruct[] = R"(
type {{ .FirstUpperName }}Controller struct {
	beego.Controller
}

// decodeBody fills `input` from the JSON request body the request-body filter keeps; no body
// leaves it as it is.
func (controller *{{ .FirstUpperName }}Controller) decodeBody(input interface{}) error {
	body, ok := controller.Ctx.Input.GetData("requestBody").([]byte)
	if !ok || len(body) == 0 {
		return nil
	}
	if err := json.Unmarshal(body, input); err != nil {
		return application.ThrowError(application.ARG_ERROR, err)
	}
	return nil
}

// answer writes the service's result, or its error, as the JSON response.
func (controller *{{ .FirstUpperName }}Controller) answer(data interface{}, err error) {
	var response utils.JsonResponse
	if err != nil {
		response = utils.ResponseError(controller.Ctx, err)
	} else {
		response = utils.ResponseData(controller.Ctx, data)
	}
	controller.Data["json"] = response
	controller.ServeJSON()
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kControllerStruct, "go/controller-struct",
    "beego controller: the controller type of a service, with its body decoding and JSON answer");

// Each action builds its service with a nil argument and starts from an empty input. A command
// decodes the body first and the path and query reads come after it, so a parameter present in the
// URL overrides the body field of the same name. ParamReads is the Go text that ReadParam and
// ReadOptionalParam produced.
constexpr char kControllerMethodFunc[] = R"(
{{- range .MethodDatas }}

func (controller *{{ $.FirstUpperName }}Controller) {{ .MethodFirstUpperName }}() {
	{{ $.ServiceFirstLowerName }}Service := service.New{{ $.ServiceFirstUpperName }}Service(nil)
	{{ .InputName }} := &{{ .InputType }}{}
{{- if .IsCommand }}
	if err := controller.decodeBody({{ .InputName }}); err != nil {
		controller.answer(nil, err)
		return
	}
{{- end }}
{{ .ParamReads }}
	data, err := {{ $.ServiceFirstLowerName }}Service.{{ .MethodFirstUpperName }}(controller.Ctx.Request.Context(), {{ .InputName }})
	controller.answer(data, err)
}
{{- end }}
)";
VANTOR_BUILTIN_TEMPLATE(
    kControllerMethodFunc, "go/controller-method-func",
    "beego controller: one action per endpoint, reading its input and calling the service");

// The suite serves beego.BeeApp.Handlers, which hold routes only once the routers package's init
// functions have run; IntegrationTestSuiteFile blank-imports that package for this.
constexpr char kIntegrationTestSuiteContent[] = R"(
func Test{{ .SuiteFirstUpperName }}(t *testing.T) {
	RegisterFailHandler(Fail)
	RunSpecs(t, "Beego Port {{ .SuiteFirstUpperName }} Correlations Test Case Suite")
}

var handler http.Handler
var server *httptest.Server

var _ = BeforeSuite(func() {
	handler = beego.BeeApp.Handlers
	server = httptest.NewServer(handler)
})

var _ = AfterSuite(func() {
	server.Close()
})
)";
VANTOR_BUILTIN_TEMPLATE(
    kIntegrationTestSuiteContent, "go/integration-test-suite-content",
    "beego HTTP tests: a service's Ginkgo suite, serving the application on a test server");

// With Cleans set, the table is emptied before and after each case; EmptyTable declares err, which
// the next Expect checks. With HasInsert a row is seeded first: on pg its id comes from RETURNING
// id, otherwise from the beego ORM result's LastInsertId, which must be positive. The headings and
// final assertions follow whichever kind flag is set. A list checks count 1 only when it seeded
// the row, since the table started empty.
constexpr char kIntegrationTestCaseContent[] = R"go(
var _ = Describe("{{ .Description }}", func() {
{{- if .Cleans }}
	BeforeEach(func() {
		{{ .EmptyTable }}
		Expect(err).NotTo(HaveOccurred())
	})
{{- end }}
{{- if .HasInsert }}
	var {{ .EntityFirstLowerName }}Id int64
	BeforeEach(func() {
{{- if .Pg }}
		_, err := pG.DB.QueryOne(
			pg.Scan(&{{ .EntityFirstLowerName }}Id),
			"INSERT INTO \"{{ .TableName }}\" ({{ .InsertSqlIntoStr }}) VALUES ({{ .InsertSqlValuesStr }}) RETURNING id",
			{{ .InsertValueStr }})
		Expect(err).NotTo(HaveOccurred())
{{- else }}
		result, err := orm.NewOrm().Raw(
			"INSERT INTO `{{ .TableName }}` ({{ .InsertSqlIntoStr }}) VALUES ({{ .InsertSqlValuesStr }})",
			{{ .InsertValueStr }}).Exec()
		Expect(err).NotTo(HaveOccurred())
		{{ .EntityFirstLowerName }}Id, err = result.LastInsertId()
		Expect(err).NotTo(HaveOccurred())
		Expect({{ .EntityFirstLowerName }}Id).To(BeNumerically(">", 0))
{{- end }}
	})
{{- end }}
{{- if .IsCreate }}
	Describe("提交数据{{ .Description }}", func() {
		Context("提交正确的新{{ .EntityDescription }}数据", func() {
			It("返回{{ .EntityDescription }}数据", func() {
{{- else if .IsUpdate }}
	Describe("提交数据{{ .Description }}", func() {
		Context("提交正确的{{ .EntityDescription }}数据", func() {
			It("返回更新后的{{ .EntityDescription }}数据", func() {
{{- else if .IsRemove }}
	Describe("根据参数{{ .Description }}", func() {
		Context("传入有效的{{ .EntityFirstLowerName }}Id", func() {
			It("返回被移除{{ .EntityDescription }}的数据", func() {
{{- else if .IsGet }}
	Describe("根据{{ .EntityFirstLowerName }}Id参数返回{{ .EntityDescription }}", func() {
		Context("传入有效的{{ .EntityFirstLowerName }}Id", func() {
			It("返回{{ .EntityDescription }}数据", func() {
{{- else if .IsList }}
	Describe("根据参数返回{{ .EntityDescription }}列表", func() {
		Context("传入有效的参数", func() {
			It("返回{{ .EntityDescription }}数据列表", func() {
{{- else }}
	Describe("{{ .Description }}", func() {
		Context("", func() {
			It("", func() {
{{- end }}
				httpExpect := httpexpect.New(GinkgoT(), server.URL)
{{- if .IsWithBody }}
				body := map[string]interface{}{
{{- range .Bodies }}
					"{{ .Name }}": {{ .Value }},
{{- end }}
				}
{{- end }}
				object := httpExpect.{{ .Method }}("{{ .Path }}"{{ .PathArgs }}).
{{- if .IsWithBody }}
					WithJSON(body).
{{- end }}
{{- range .Queries }}
					WithQuery("{{ .Name }}", {{ .Value }}).
{{- end }}
					Expect().
					Status(http.StatusOK).
					JSON().
					Object()
				object.ContainsKey("code").ValueEqual("code", 0)
				object.ContainsKey("msg").ValueEqual("msg", "ok")
{{- if .IsCreate }}
				object.ContainsKey("data").Value("data").Object().ValueNotEqual("id", 0)
{{- else if and .IsUpdate .HasInsert }}
				object.ContainsKey("data").Value("data").Object().ValueEqual("id", {{ .EntityFirstLowerName }}Id)
{{- else if .IsList }}
				data := object.ContainsKey("data").Value("data").Object()
{{- if .HasInsert }}
				data.ValueEqual("count", 1)
{{- end }}
				data.Value("{{ .EntityFirstLowerName }}s").Array()
{{- else if or .IsUpdate .IsRemove .IsGet }}
				object.ContainsKey("data").Value("data").Object()
{{- end }}
			})
		})
	})
{{- if .Cleans }}
	AfterEach(func() {
		{{ .EmptyTable }}
		Expect(err).NotTo(HaveOccurred())
	})
{{- end }}
})
)go";
VANTOR_BUILTIN_TEMPLATE(
    kIntegrationTestCaseContent, "go/integration-test-case-content",
    "beego HTTP tests: the Ginkgo case of one endpoint, seeding a row and checking the answer");

std::string UpperCamel(const std::string& s) { return codegen::CamelCase(s, true); }

// The route's first full path: base paths joined cleanly, the API path in front.
std::string RoutePath(const expr::RouteExpr& route) {
  // A route with no full path maps to "/".
  std::vector<std::string> paths = route.FullPaths();
  return paths.empty() ? "/" : paths.front();
}

// "{name}" becomes beego's ":name" and a catch-all "{*name}" its splat "*".
std::string BeegoPath(const std::string& path) {
  auto name_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  std::string out;
  for (size_t i = 0; i < path.size();) {
    if (path[i] == '{') {
      const bool catch_all = i + 1 < path.size() && path[i + 1] == '*';
      size_t k = i + (catch_all ? 2 : 1);
      const size_t name_start = k;
      while (k < path.size() && name_char(path[k])) ++k;
      if (k > name_start && k < path.size() && path[k] == '}') {
        out += catch_all ? "*" : ":" + path.substr(name_start, k - name_start);
        i = k + 1;
        continue;
      }
    }
    out += path[i++];
  }
  return out;
}

// The reader gives every endpoint a route.
const expr::RouteExpr& FirstRoute(const expr::HTTPEndpointExpr& endpoint) {
  // A route-less endpoint is reported as Fault, while the parameter and method problems in this
  // file throw Error.
  if (endpoint.Routes.empty()) {
    throw Fault("HTTP服务 " + endpoint.Service->Name() + " 的端点 " + endpoint.Name() +
                " 没有route，无法生成路由");
  }
  return *endpoint.Routes.front();
}

bool IsCatchAll(const std::string& path, const std::string& name) {
  // True only for the exact text {*name} in the path; a plain {name} wildcard is read as :name.
  return path.find("{*" + name + "}") != std::string::npos;
}

// The column beego ORM gives a model field: its Go name in snake case, every upper-case letter
// but the first starting a word.
std::string BeegoColumn(const std::string& field) {
  // CreateTime gives create_time, but UserID gives user_i_d, since each capital starts a word,
  // unlike GoPgColumn's user_id.
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (i > 0 && c >= 'A' && c <= 'Z') out += '_';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// A sample for a beego ORM column: JSON text for a list, map or object (the model keeps them as
// JSON), a MySQL date-time for a time.
std::string BeegoSampleValue(const std::string& name, const expr::AttributeExpr* att) {
  // Without a type the text sample is used; a list gives the JSON text [] and a map or object
  // gives {}, each as a Go string literal.
  const dsl::DataType* type = att ? att->Type : nullptr;
  if (type == nullptr) return SampleValue(name, att);
  if (type->Kind() == expr::ArrayKind) return "\"[]\"";
  if (type->Kind() == expr::MapKind || expr::AsObject(type) != nullptr) return "\"{}\"";
  if (type->Kind() == expr::DateTimeKind) return "\"2024-01-02 03:04:05\"";
  return SampleValue(name, att);
}

// Names are escaped for a Go string literal because the template quotes them; values are already
// Go literals and go in as they are.
codegen::List Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  codegen::List list;
  for (const auto& [name, value] : pairs) {
    codegen::Record r;
    r.Set("Name", codegen::golang::GoStringContent(name)).Set("Value", value);
    list.emplace_back(std::move(r));
  }
  return list;
}

}  // namespace

// FirstRoute runs for each endpoint before its routes are walked, so an endpoint without routes
// throws. Each route is expanded over every full path. The verb is lower-cased first, so GET and
// get hit the same seen entry and UpperCamel gives one spelling. A route GET /users/{id} on
// endpoint getUser adds (/users/:id, Get:GetUser); the same path and verb from a later endpoint is
// skipped, and the first one stays.
void RouterData::LoadFrom(const expr::HTTPServiceExpr& service, const expr::ProjectExpr& project) {
  SnakeCaseName = codegen::SnakeCase(service.HttpServiceName);
  ProjectRepository = project.Repository;
  FirstLowerName = service.HttpServiceName;
  FirstUpperName = UpperCamel(service.HttpServiceName);
  RouterMaps.clear();
  // Every route of an endpoint under every base path is served, each (path, verb) once.
  std::set<std::pair<std::string, std::string>> seen;
  for (const expr::HTTPEndpointExpr* endpoint : service.HTTPEndpoints) {
    FirstRoute(*endpoint);  // an endpoint without a route is refused
    for (const expr::RouteExpr* route : endpoint->Routes) {
      std::string method = route->Method;
      for (char& c : method) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::vector<std::string> paths = route->FullPaths();
      if (paths.empty()) paths.push_back("/");
      for (const std::string& path : paths) {
        const std::string beego_path = codegen::golang::GoStringContent(BeegoPath(path));
        if (!seen.insert({beego_path, method}).second) continue;
        RouterMaps.push_back({beego_path, UpperCamel(method) + ":" + UpperCamel(endpoint->Name())});
      }
    }
  }
}

// Only the service's upper-camel name and its routes reach the template, with RootPath already
// escaped for Go text by LoadFrom.
codegen::File RouterFile(const RouterData& data) {
  codegen::List maps;
  for (const routerMap& m : data.RouterMaps) {
    codegen::Record r;
    r.Set("RootPath", m.RootPath).Set("MappingMethod", m.MappingMethod);
    maps.emplace_back(std::move(r));
  }
  codegen::Record r;
  r.Set("FirstUpperName", data.FirstUpperName).Set("RouterMaps", std::move(maps));
  return GoFile(
      "pkg/port/beego/routers/" + data.SnakeCaseName + "_router.go",
      {codegen::golang::Header(
           "router", "routers",
           {codegen::golang::SimpleImport(kBeegoModule),
            codegen::golang::SimpleImport(data.ProjectRepository + "/pkg/port/beego/controllers")}),
       Section("router-init-func", kRouterInitFunc, std::move(r))});
}

// Only command and query methods map to an action; any other type throws. The input names follow
// the type: method createUser of type command gives the variable createUserCommand of type
// command.CreateUserCommand. Each path or query parameter needs a payload field of the same name
// whose Go type, as GoTypeDef renders it, is identical, or generation throws. A path parameter is
// read by beego key :name, or :splat when the route makes it a catch-all; a query parameter is
// read by its plain name, and only when present.
methodData ControllerMethodOf(const expr::HTTPServiceExpr& service,
                              const expr::HTTPEndpointExpr& endpoint) {
  const expr::MethodExpr& method = *endpoint.Method;
  if (method.Type != "command" && method.Type != "query") {
    throw Error("HTTP服务 " + service.HttpServiceName + " 的端点 " + method.Name +
                " 的方法类型 \"" + method.Type + "\" 既不是command也不是query，无法生成控制器");
  }
  methodData m;
  const std::string suffix = UpperCamel(method.Type);
  m.MethodFirstLowerName = method.Name;
  m.MethodFirstUpperName = UpperCamel(method.Name);
  m.IsCommand = method.Type == "command";
  m.InputName = method.Name + suffix;
  m.InputType = method.Type + "." + m.MethodFirstUpperName + suffix;

  Arena arena;
  const expr::Object* inputs = InputFields(method, arena);
  const std::string path = RoutePath(FirstRoute(endpoint));
  codegen::NameScope scope;
  auto read = [&](const expr::MappedAttributeExpr* params, bool in_path) {
    const expr::Object* members = params ? params->Members() : nullptr;
    if (members == nullptr) return;
    for (const expr::NamedAttributeExpr& p : *members) {
      const expr::AttributeExpr* field = inputs->Attribute(p.Name);
      if (field == nullptr ||
          codegen::golang::GoTypeDef(scope, field, false, true, "domain") !=
              codegen::golang::GoTypeDef(scope, p.Attribute, false, true, "domain")) {
        throw Error("HTTP服务 " + service.HttpServiceName + " 的端点 " + method.Name + " 的参数 " +
                    p.Name + " 在方法的payload中没有同名同类型的属性，无法生成控制器");
      }
      const std::string key = !in_path                   ? p.Name
                              : IsCatchAll(path, p.Name) ? ":splat"
                                                         : ":" + p.Name;
      const std::string target = m.InputName + "." + codegen::golang::Goify(p.Name, true);
      m.ParamReads += in_path ? ReadParam(p.Name, key, p.Attribute, target)
                              : ReadOptionalParam(p.Name, key, p.Attribute, target);
    }
  };
  // Path reads come before query reads in ParamReads, each group in the parameters' declared
  // order.
  read(endpoint.PathParams(), true);
  read(endpoint.QueryParams(), false);
  return m;
}

// A service with no bound domain service gets empty service names. There is one action per
// endpoint, in endpoint order, and the first endpoint that fails throws.
void ControllerData::LoadFrom(const expr::HTTPServiceExpr& service,
                              const expr::ProjectExpr& project,
                              const std::string& service_parent_module_name) {
  SnakeCaseName = codegen::SnakeCase(service.HttpServiceName);
  ProjectRepository = project.Repository;
  FirstLowerName = service.HttpServiceName;
  FirstUpperName = UpperCamel(service.HttpServiceName);
  ServiceParentModuleName = service_parent_module_name;
  const std::string service_name = service.Service ? service.Service->Name : "";
  ServiceFirstLowerName = service_name;
  ServiceFirstUpperName = UpperCamel(service_name);
  MethodDatas.clear();
  for (const expr::HTTPEndpointExpr* endpoint : service.HTTPEndpoints) {
    MethodDatas.push_back(ControllerMethodOf(service, *endpoint));
  }
}

// All actions share one record. The application path is the project's pkg/application plus
// ServiceParentModuleName; its command, query and service subpackages hold the input types and
// services the actions use, and strconv and time serve the Parsed reads.
codegen::File ControllerFile(const ControllerData& data, const Settings& settings) {
  codegen::List methods;
  for (const methodData& m : data.MethodDatas) {
    codegen::Record r;
    r.Set("MethodFirstUpperName", m.MethodFirstUpperName)
        .Set("IsCommand", m.IsCommand)
        .Set("InputName", m.InputName)
        .Set("InputType", m.InputType)
        .Set("ParamReads", m.ParamReads);
    methods.emplace_back(std::move(r));
  }
  codegen::Record r;
  r.Set("FirstUpperName", data.FirstUpperName)
      .Set("ServiceFirstLowerName", data.ServiceFirstLowerName)
      .Set("ServiceFirstUpperName", data.ServiceFirstUpperName)
      .Set("MethodDatas", std::move(methods));
  const codegen::Value value = std::move(r);
  const std::string app =
      data.ProjectRepository + "/pkg/application/" + data.ServiceParentModuleName;
  return GoFile(
      "pkg/port/beego/controllers/" + data.SnakeCaseName + "_controller.go",
      {codegen::golang::Header(
           "controller", "controllers",
           {codegen::golang::SimpleImport("encoding/json"),
            codegen::golang::SimpleImport("strconv"), codegen::golang::SimpleImport("time"),
            codegen::golang::SimpleImport(kBeegoModule),
            codegen::golang::SimpleImport(settings.support_library + "/core/application"),
            codegen::golang::SimpleImport(settings.support_library + "/web/beego/utils"),
            codegen::golang::SimpleImport(app + "/command"),
            codegen::golang::SimpleImport(app + "/query"),
            codegen::golang::SimpleImport(app + "/service")}),
       Section("controller-struct", kControllerStruct, value),
       Section("controller-method-func", kControllerMethodFunc, value)});
}

void IntegrationTestSuiteData::LoadFrom(const expr::HTTPServiceExpr& service,
                                        const expr::ProjectExpr& project,
                                        const std::string& database) {
  Database = database;
  ProjectRepository = project.Repository;
  SnakeCaseName = codegen::SnakeCase(service.HttpServiceName);
  SuiteFirstLowerName = service.HttpServiceName;
  SuiteFirstUpperName = UpperCamel(service.HttpServiceName);
}

codegen::File IntegrationTestSuiteFile(const IntegrationTestSuiteData& data) {
  codegen::Record r;
  r.Set("SuiteFirstUpperName", data.SuiteFirstUpperName);
  std::vector<codegen::golang::ImportSpec> imports = {
      codegen::golang::SimpleImport(kBeegoModule), codegen::golang::NewImport(".", kGinkgoModule),
      codegen::golang::NewImport(".", kGomegaModule), codegen::golang::SimpleImport("net/http"),
      codegen::golang::SimpleImport("net/http/httptest")};
  // Blank imports are never pruned: the database start-up only where the project has it.
  if (!data.Database.empty()) {
    imports.push_back(codegen::golang::NewImport(
        "_", data.ProjectRepository + "/pkg/infrastructure/" + data.Database));
  }
  if (data.WithPort) {
    imports.push_back(codegen::golang::NewImport("_", data.ProjectRepository + "/pkg/port/beego"));
  }
  // The routers package is always blank-imported, since its init registers the routes the suite's
  // server handles.
  imports.push_back(
      codegen::golang::NewImport("_", data.ProjectRepository + "/pkg/port/beego/routers"));
  imports.push_back(codegen::golang::SimpleImport("testing"));
  // The suite sits in test/integration/beego/<service>/ under a package named by the service's
  // snake-case name, the same directory and package the case files use.
  return GoFile(
      "test/integration/beego/" + data.SnakeCaseName + "/" + data.SnakeCaseName + "_suite_test.go",
      {codegen::golang::Header("integration test suite", data.SnakeCaseName, imports),
       Section("integration-test-suite-content", kIntegrationTestSuiteContent, std::move(r))});
}

// The endpoint kind comes from the method name: with domain service user, createUser sets IsCreate
// and updateUser sets IsUpdate, and so on; any other name sets none and gives the generic case.
// Only the first route is tested, with its verb upper-cased, and only POST and PUT send a body.
void IntegrationTestCaseData::LoadFrom(const expr::HTTPEndpointExpr& endpoint,
                                       const expr::SchemaExpr* schema,
                                       const expr::ProjectExpr& project,
                                       const std::string& database) {
  const expr::MethodExpr& method = *endpoint.Method;
  const std::string service_upper =
      UpperCamel(endpoint.Service->Service ? endpoint.Service->Service->Name : "");
  ProjectRepository = project.Repository;
  SnakeCaseName = codegen::SnakeCase(method.Name);
  // Texts of the description go into Go string literals.
  Description = codegen::golang::GoStringContent(method.Description);
  PackSnakeCaseName = codegen::SnakeCase(endpoint.Service->HttpServiceName);
  EntitySnakeCaseName = schema ? codegen::SnakeCase(schema->Name()) : "";
  EntityFirstLowerName = schema ? schema->Name() : "";
  EntityDescription = codegen::golang::GoStringContent(
      schema && schema->Attribute() ? schema->Attribute()->Description : "");

  const expr::RouteExpr& route = FirstRoute(endpoint);
  Path = codegen::golang::GoStringContent(RoutePath(route));
  Method = route.Method;
  for (char& c : Method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  IsWithBody = Method == "POST" || Method == "PUT";
  IsCreate = method.Name == "create" + service_upper;
  IsUpdate = method.Name == "update" + service_upper;
  IsRemove = method.Name == "remove" + service_upper;
  IsGet = method.Name == "get" + service_upper;
  IsList = method.Name == "list" + service_upper;
  // A row can be inserted for an entity: a schema with its int64 id.
  const expr::Object* members =
      schema && schema->Attribute() ? expr::AsObject(schema->Attribute()->Type) : nullptr;
  const expr::AttributeExpr* id = members ? members->Attribute("id") : nullptr;
  // Every test of an entity starts on an empty table and leaves it empty: the counts it checks are
  // its own rows', whatever ran before.
  Cleans = !database.empty() && id != nullptr && id->Type == expr::Int64();
  // A create test makes its row through the request, so only the other kinds seed one; Cleans also
  // needs a database name, since EmptyTable and the insert are written for a database.
  HasInsert = Cleans && !IsCreate;
  Database = database;

  // Wildcards get the inserted row's id when they name it, a sample of their type otherwise.
  const expr::MappedAttributeExpr* path_params = endpoint.PathParams();
  const expr::Object* path_members = path_params ? path_params->Members() : nullptr;
  PathArgs.clear();
  // Each route parameter appends ", value" after the path in the httpexpect call. For entity user
  // with HasInsert, a parameter userId becomes the Go variable userId that BeforeEach fills; any
  // other parameter, or any parameter when nothing was seeded, becomes its type's sample, such as
  // 1.
  for (const std::string& name : route.Params()) {
    const expr::AttributeExpr* att = path_members ? path_members->Attribute(name) : nullptr;
    PathArgs +=
        ", " + (HasInsert && name == EntityFirstLowerName + "Id" ? name : SampleValue(name, att));
  }
  Queries.clear();
  const expr::MappedAttributeExpr* query_params = endpoint.QueryParams();
  if (const expr::Object* members = query_params ? query_params->Members() : nullptr) {
    for (const expr::NamedAttributeExpr& q : *members) {
      Queries.emplace_back(q.Name, QuerySampleValue(q.Name, q.Attribute));
    }
  }
  Bodies.clear();
  // The body is flattened and each member keyed by the segment after its last dot, so address.city
  // becomes city. A name with no dot keeps all of it, because rfind gives npos and npos + 1 wraps
  // to 0.
  if (const expr::Object* body = endpoint.Body ? expr::AsObject(endpoint.Body->Type) : nullptr) {
    expr::Object flat;
    expr::FlatObject(&flat, body);
    expr::Object keyed;
    for (const expr::NamedAttributeExpr& m : flat) {
      keyed.Set(m.Name.substr(m.Name.rfind('.') + 1), m.Attribute);
    }
    for (const expr::NamedAttributeExpr& m : keyed) {
      Bodies.emplace_back(m.Name, SampleValue(m.Name, m.Attribute));
    }
  }

  std::vector<std::string> into, values, args;
  // The pg seed mirrors the repository's insert: table <snake>s, id as DEFAULT, and an empty
  // pg.Array for each array column so its placeholder binds a list.
  if (schema != nullptr && database == "pg") {
    TableName = EntitySnakeCaseName + "s";
    for (const expr::NamedAttributeExpr& m : SchemaObject(*schema)) {
      into.push_back(domain::pg::QuotedColumn(m.Name));
      if (m.Name == "id") {
        values.push_back("DEFAULT");
        continue;
      }
      values.push_back("?");
      args.push_back(domain::pg::IsPgArray(m.Attribute->Type) ? "pg.Array([]interface{}{})"
                                                              : SampleValue(m.Name, m.Attribute));
    }
  } else if (schema != nullptr && database == "beego") {
    // The beego ORM model's columns: nested schemas flattened, lists, maps and objects kept as
    // JSON text; the id is the auto-increment column.
    TableName = EntityFirstLowerName + "s";
    expr::Object flat;
    expr::FlatObject(&flat, &SchemaObject(*schema));
    for (const expr::NamedAttributeExpr& m : flat) {
      if (m.Name == "id") continue;
      // The column is the field's Go name passed through BeegoColumn and wrapped in backquotes;
      // the table name uses the lower-camel entity name, not the snake-case one pg uses.
      into.push_back("`" + BeegoColumn(codegen::golang::GoifyAtt(m.Attribute, m.Name, true)) + "`");
      values.push_back("?");
      args.push_back(BeegoSampleValue(m.Name, m.Attribute));
    }
  }
  // Puts ", " between items and gives the empty string for none, so an entity with only id binds
  // no values.
  auto join = [](const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
  };
  InsertSqlIntoStr = join(into);
  InsertSqlValuesStr = join(values);
  InsertValueStr = join(args);
}

// Pg picks the template's go-pg insert branch, and any other database the beego ORM one.
// EmptyTable and the insert render only when Cleans or HasInsert is set, and both of those need a
// database name and an int64 id.
codegen::File IntegrationTestCaseFile(const IntegrationTestCaseData& data) {
  codegen::Record r;
  r.Set("Description", data.Description)
      .Set("EntitySnakeCaseName", data.EntitySnakeCaseName)
      .Set("EntityFirstLowerName", data.EntityFirstLowerName)
      .Set("EntityDescription", data.EntityDescription)
      .Set("Path", data.Path)
      .Set("PathArgs", data.PathArgs)
      .Set("Method", data.Method)
      .Set("IsWithBody", data.IsWithBody)
      .Set("Queries", Pairs(data.Queries))
      .Set("Bodies", Pairs(data.Bodies))
      .Set("IsCreate", data.IsCreate)
      .Set("IsUpdate", data.IsUpdate)
      .Set("IsRemove", data.IsRemove)
      .Set("IsGet", data.IsGet)
      .Set("IsList", data.IsList)
      .Set("HasInsert", data.HasInsert)
      .Set("Cleans", data.Cleans)
      .Set("Pg", data.Database == "pg")
      .Set("TableName", data.TableName)
      .Set("EmptyTable",
           data.Database == "pg"
               ? "_, err := pG.DB.Exec(\"DELETE FROM \\\"" + data.TableName + "\\\" WHERE true\")"
               : "_, err := orm.NewOrm().Raw(\"DELETE FROM `" + data.TableName + "`\").Exec()")
      .Set("InsertSqlIntoStr", data.InsertSqlIntoStr)
      .Set("InsertSqlValuesStr", data.InsertSqlValuesStr)
      .Set("InsertValueStr", data.InsertValueStr);
  // The http expectation, go-pg, pG, beego ORM and Ginkgo imports are listed for every case;
  // gomega is added only with Cleans.
  std::vector<codegen::golang::ImportSpec> imports = {
      codegen::golang::SimpleImport(kHttpexpectModule), codegen::golang::SimpleImport(kGoPgModule),
      codegen::golang::NewImport("pG", data.ProjectRepository + "/pkg/infrastructure/pg"),
      codegen::golang::SimpleImport(kBeegoOrmPackage),
      codegen::golang::NewImport(".", kGinkgoModule)};
  // A dot import is never pruned as unused, and Go refuses an unused one: gomega only where the
  // row insert and clean-up use it.
  if (data.Cleans) imports.push_back(codegen::golang::NewImport(".", kGomegaModule));
  imports.push_back(codegen::golang::SimpleImport("net/http"));
  // The case file joins the suite's directory and package, both named by the service's snake-case
  // name, so it runs against the suite's server.
  return GoFile(
      "test/integration/beego/" + data.PackSnakeCaseName + "/" + data.SnakeCaseName + "_test.go",
      {codegen::golang::Header("integration test case", data.PackSnakeCaseName, imports),
       Section("integration-test-case-content", kIntegrationTestCaseContent, std::move(r))});
}

}  // namespace vantor::go_service::http::beego
