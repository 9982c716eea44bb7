#pragma once
// The route class of an HTTP service, <F/>src/main/scala/com/orvane/P[/S]/actor/http/routes/
// HSRoute.scala: every endpoint asks the service's proxy actor and answers with the envelope of
// the method's result.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::http {

struct QueryParamData {
  std::string FirstLowerName;  // the parameter's name
  std::string ElemName;        // the name it travels under in the query string
  std::string ParamType;       // its Scala type as the method's payload has it, without Option
  bool IsOption = true;        // the payload member is optional: the parameter may be left out
};

struct CommandParamData {
  std::string FirstLowerName;  // a member of the flattened request body
  std::string ParamType;       // its type's name
};

// A named argument of the payload data: the value of the same name, read from `From`
// ("requestBody." for body members, "" for parameters and path values).
struct PayloadArgData {
  std::string FirstLowerName;
  std::string From;
  std::string Convert = "";  // after the value: how a path's text becomes the member's type
};

struct RouterEndpointData {
  std::string Path;            // the first route's path
  std::string HttpMethod;      // its method in lower case: the directive
  std::string MethodType;      // T
  std::string FirstLowerName;  // m
  std::string FirstUpperName;  // M
  bool IsGetUpdateRemove = false, IsCreateList = false, IsOther = false, IsUpdate = false,
       IsList = false, IsCommand = false;
  std::vector<QueryParamData> QueryParams;
  std::vector<CommandParamData> CommandParams;

  // How the directive reads its request: the body (update, create, other commands), the query
  // string (list, other queries) or the entity id of the path (get, remove).
  bool ReadsBody = false, ReadsQuery = false, ById = false;
  // Other endpoints: the path as an Akka HTTP matcher ("" for pathEnd) and the wildcard values it
  // binds, which reach the payload when the method's payload has a member of that name.
  std::string PathMatcher;
  std::vector<std::string> PathValues;
  std::vector<PayloadArgData> PayloadArgs;
};

struct RouterData {
  std::vector<std::string> ProjectImports;  // what the file names from other packages
  std::string PrefixPath;                   // the HTTP service's first path
  std::string PrefixMatcher;
  std::vector<std::string> PrefixValues;
  std::string FirstLowerName;         // hs
  std::string FirstUpperName;         // HS
  std::string ServiceFirstUpperName;  // Svc
  std::string ServiceFirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::string IdMatcher;   // the path matcher of the entity id: JavaUUID, LongNumber, IntNumber
  std::string IdArgument;  // the matched id as the payload's id member
  std::vector<RouterEndpointData> RouterEndpointDatas;

  // Throws Error when an endpoint has no route or one Akka HTTP has no directive for, or when a
  // payload is not an object.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::HTTPServiceExpr& service,
                const common::Layout& layout);
};

codegen::File RouterFile(const RouterData& data);

}  // namespace vantor::scala_service::http
