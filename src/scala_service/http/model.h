#pragma once
// What the HTTP routes need from the model, found or refused with a message that names what is
// missing; and the Akka HTTP form of the model's paths.
#include <string>
#include <vector>

#include "dsl/expr/http.h"
#include "dsl/expr/root.h"

namespace vantor::scala_service::http {

// The HTTP service named `name`; throws Error ("找不到名为…的HTTP服务，无法生成http路由；描述中的
// HTTP服务有：…").
const dsl::expr::HTTPServiceExpr& FindHttpService(const dsl::expr::RootExpr& root,
                                                  const std::string& name);

// The method's payload object; throws Error naming the method when it is not an object.
const dsl::expr::Object& PayloadObject(dsl::expr::RootExpr& root,
                                       const dsl::expr::MethodExpr& method);

// An endpoint's first route; throws Error naming the endpoint when Akka HTTP has no directive for
// its method (a Fault when it has no route).
const dsl::expr::RouteExpr& FirstRoute(const dsl::expr::HTTPEndpointExpr& endpoint);

// A path as an Akka HTTP path matcher: its segments without the slashes, literal ones as string
// literals joined by " / ", "{name}" as Segment and "{*name}" as Remaining, whose names `values`
// receives in order. "" when the path has no segment ("/", "").
std::string PathMatcher(const std::string& path, std::vector<std::string>& values);

// A request path as a Scala expression: its text as string literals, each wildcard replaced by
// `id` ("/users/{userId}" gives "/users/" + id).
std::string PathExpression(const std::string& path, const std::string& id);

// The HTTP service's first base path followed by the route's path, with one leading slash.
std::string FullPath(const dsl::expr::HTTPServiceExpr& service, const dsl::expr::RouteExpr& route);

}  // namespace vantor::scala_service::http
