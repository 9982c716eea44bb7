#pragma once
// The beego web port of a Go service: routers, controllers and the integration tests that drive
// them, for one HTTP service of the description folder.
#include <string>
#include <utility>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/http.h"
#include "go_service/settings.h"

namespace vantor::go_service::http::beego {

struct routerMap {
  std::string RootPath;       // beego's form: ":name" wildcards, "*" for a catch-all
  std::string MappingMethod;  // "Get:GetUser"
};

struct RouterData {
  std::string SnakeCaseName;
  std::string ProjectRepository;
  std::string FirstLowerName;
  std::string FirstUpperName;
  std::vector<routerMap> RouterMaps;

  void LoadFrom(const dsl::expr::HTTPServiceExpr& service, const dsl::expr::ProjectExpr& project);
};

codegen::File RouterFile(const RouterData& data);

struct methodData {
  std::string MethodFirstLowerName;
  std::string MethodFirstUpperName;
  bool IsCommand = false;
  std::string InputName;   // the input variable: method name + "Command" or "Query"
  std::string InputType;   // command.XCommand or query.XQuery
  std::string ParamReads;  // Go statements reading the path and query parameters into the input
};

// The controller method of one endpoint of `service`. Throws Error naming the endpoint's method
// when it is neither a command nor a query, and naming a parameter that its method's input does
// not have (or has with another type) or that cannot travel in a URL.
methodData ControllerMethodOf(const dsl::expr::HTTPServiceExpr& service,
                              const dsl::expr::HTTPEndpointExpr& endpoint);

struct ControllerData {
  std::string SnakeCaseName;
  std::string ProjectRepository;
  std::string FirstLowerName;
  std::string FirstUpperName;
  std::string ServiceParentModuleName;
  std::string ServiceFirstLowerName;
  std::string ServiceFirstUpperName;
  std::vector<methodData> MethodDatas;

  // Every endpoint's method (ControllerMethodOf), refused as it refuses.
  void LoadFrom(const dsl::expr::HTTPServiceExpr& service, const dsl::expr::ProjectExpr& project,
                const std::string& service_parent_module_name);
};

codegen::File ControllerFile(const ControllerData& data, const Settings& settings);

struct IntegrationTestSuiteData {
  // The project's persistence start-up the suite loads: "pg" (go-pg), "beego" (beego ORM) or ""
  // for none.
  std::string Database;
  bool WithPort = false;  // and its beego start-up (filters), when the project has one
  std::string ProjectRepository;
  std::string SnakeCaseName;
  std::string SuiteFirstLowerName;
  std::string SuiteFirstUpperName;

  void LoadFrom(const dsl::expr::HTTPServiceExpr& service, const dsl::expr::ProjectExpr& project,
                const std::string& database);
};

codegen::File IntegrationTestSuiteFile(const IntegrationTestSuiteData& data);

struct IntegrationTestCaseData {
  std::string ProjectRepository;
  std::string SnakeCaseName;
  std::string PackSnakeCaseName;
  std::string EntitySnakeCaseName;
  std::string EntityFirstLowerName;
  std::string EntityDescription;
  std::string Description;
  std::string Path;      // with "{name}" wildcards, which httpexpect fills from PathArgs
  std::string PathArgs;  // ", arg" per wildcard: the inserted row's id for the entity's id
  std::string Method;
  bool IsWithBody = false;
  std::vector<std::pair<std::string, std::string>> Queries;  // name, sample Go literal
  std::vector<std::pair<std::string, std::string>> Bodies;   // name, sample Go literal
  bool IsCreate = false, IsUpdate = false, IsRemove = false, IsGet = false, IsList = false;
  bool Cleans = false;     // the entity's table is emptied after each test
  bool HasInsert = false;  // a row of the entity is inserted before each test
  std::string Database;    // through "pg" (go-pg) or "beego" (beego ORM)
  std::string TableName;
  std::string InsertSqlIntoStr;
  std::string InsertSqlValuesStr;
  std::string InsertValueStr;

  // `schema` may be null, and `database` empty for a project without a persistence start-up: no
  // row is inserted then.
  void LoadFrom(const dsl::expr::HTTPEndpointExpr& endpoint, const dsl::expr::SchemaExpr* schema,
                const dsl::expr::ProjectExpr& project, const std::string& database);
};

codegen::File IntegrationTestCaseFile(const IntegrationTestCaseData& data);

}  // namespace vantor::go_service::http::beego
