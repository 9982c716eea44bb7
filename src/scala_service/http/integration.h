#pragma once
// The integration test of an HTTP service's route, <F/>src/test/scala/com/orvane/P[/S]/actor/http/
// routes/HSIntegrationTest.scala: fresh event tables, a one-node cluster with the service's entity
// shard region and proxy actor, and sample requests per endpoint with the envelope they expect.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"
#include "scala_service/http/route.h"

namespace vantor::scala_service::http {

struct TestParamData {
  std::string FirstLowerName;
  std::string TypeName;
};

struct TestEndpointData {
  std::string Description;
  std::string Path;            // the HTTP service's first path followed by the first route's path
  std::string HttpMethod;      // the route's method in upper camel case: Get, Post, ...
  std::string MethodType;      // T
  std::string FirstLowerName;  // m
  std::string FirstUpperName;  // M
  bool IsGet = false, IsRemove = false, IsCreate = false, IsList = false, IsUpdate = false,
       IsOther = false, IsCommand = false;
  std::vector<TestParamData> QueryParams;  // names with their types' names in upper camel case
  std::vector<TestParamData>
      CommandParams;                // flattened request body members with their types' names
  std::string QueryParamsDef;       // names joined by ","
  std::string QueryParamsMapDef;    // "name" -> "Type" pairs, as Scala, joined by ","
  std::string RequiredQueryMapDef;  // the entries of QueryParamsMapDef the route requires
  std::string CommandParamsDef;     // names joined by ","

  // Path as a Scala expression, its wildcards given the stored entity id or a random one.
  std::string IdPath;
  std::string RandomIdPath;
  // The JSON request body: every command parameter with its type's name as the value.
  std::string EntityJson;
};

struct RouterIntegrationTestData {
  std::string IdOfData;                     // the id of response.data's entity, as text
  std::string IdOfFirst;                    // the id of the first entity of a list answer, as text
  std::vector<std::string> ProjectImports;  // what the file names from other packages
  std::string ProjectName;                  // P, or P-S with a sub-project
  std::string EntityDescription;
  std::string FirstLowerName;         // hs
  std::string FirstUpperName;         // HS
  std::string ServiceFirstUpperName;  // Svc
  std::string ServiceFirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::string SlickImport;
  std::vector<TestEndpointData> TestEndpointDatas;

  // `routes` is the route data of the same HTTP service: one endpoint record per endpoint.
  void LoadFrom(const dsl::expr::HTTPServiceExpr& service, const dsl::expr::SchemaExpr& schema,
                const RouterData& routes, const common::Layout& layout);
};

codegen::File RouterIntegrationTestFile(const RouterIntegrationTestData& data);

}  // namespace vantor::scala_service::http
