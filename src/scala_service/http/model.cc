/*
 * Turns the model's HTTP services, endpoints and paths into what Akka HTTP routes need.
 * FindHttpService, PayloadObject and FirstRoute look items up and throw a message naming what is
 * missing or unusable. PathMatcher, PathExpression and FullPath rewrite paths, and WildcardAt
 * spots "{name}" and "{*name}" wildcards for the first two.
 */
#include "scala_service/http/model.h"

#include <set>

#include "base/error.h"
#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "dsl/expr/http_path.h"
#include "scala_service/common/model.h"

namespace vantor::scala_service::http {
namespace {

namespace expr = dsl::expr;
using codegen::Printable;

bool IsWildcardChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The wildcard at `at` ("{name}" or "{*name}"): its length, 0 when there is none.
size_t WildcardAt(const std::string& path, size_t at, std::string* name, bool* rest) {
  // "{*rest}" at 0 returns 7 with rest set. "{}", "{a-b}" and an unclosed "{id" return 0, since a
  // name needs one or more letters, digits or underscores, then '}'.
  if (at >= path.size() || path[at] != '{') return 0;
  size_t i = at + 1;
  const bool star = i < path.size() && path[i] == '*';
  if (star) ++i;
  const size_t start = i;
  while (i < path.size() && IsWildcardChar(path[i])) ++i;
  if (i == start || i >= path.size() || path[i] != '}') return 0;
  if (name != nullptr) *name = path.substr(start, i - start);
  if (rest != nullptr) *rest = star;
  return i + 1 - at;
}

std::string Literal(const std::string& text) {
  return "\"" + codegen::scala::StringContent(text) + "\"";
}

}  // namespace

const expr::HTTPServiceExpr& FindHttpService(const expr::RootExpr& root, const std::string& name) {
  const expr::HTTPExpr* http = root.API ? root.API->HTTP : nullptr;
  const expr::HTTPServiceExpr* service = http ? http->Service(name) : nullptr;
  if (service == nullptr) {
    std::string names;
    if (http != nullptr) {
      for (const expr::HTTPServiceExpr* s : http->Services) {
        // Lists every service name so the error shows what could have been meant; with none it
        // prints a placeholder instead.
        names += (names.empty() ? "" : ", ") + Printable(s->HttpServiceName);
      }
    }
    throw Error("找不到名为" + Printable(name) +
                "的HTTP服务，无法生成http路由；描述中的HTTP服务有：" +
                (names.empty() ? "（无）" : names));
  }
  return *service;
}

const expr::Object& PayloadObject(expr::RootExpr& root, const expr::MethodExpr& method) {
  common::FlatPayload(root, method);  // refuses, naming the method, a payload that is not an object
  // FlatPayload throws first for a payload that is not an object, so this dereference runs only on
  // an object.
  return *expr::AsObject(method.Payload->Type);
}

const expr::RouteExpr& FirstRoute(const expr::HTTPEndpointExpr& endpoint) {
  static const std::set<std::string> kDirectives = {"GET",   "POST", "PUT",    "DELETE",
                                                    "PATCH", "HEAD", "OPTIONS"};
  const std::string where =
      "HTTP服务 " + Printable(endpoint.Service->Name()) + " 的方法 " + Printable(endpoint.Name());
  // The reader gives every endpoint a route.
  if (endpoint.Routes.empty()) throw Fault(where + " 没有路由，无法生成http路由");
  const expr::RouteExpr& route = *endpoint.Routes.front();
  // Only the first route is checked and used. The comparison is case-sensitive, so "get" is
  // refused.
  if (kDirectives.count(route.Method) == 0) {
    throw Error(
        where + " 的路由方法 \"" + Printable(route.Method) +
        "\" 在Akka HTTP中没有对应的指令（可用：GET、POST、PUT、DELETE、PATCH、HEAD、OPTIONS）");
  }
  return route;
}

std::string PathMatcher(const std::string& path, std::vector<std::string>& values) {
  std::string matcher;
  const std::string clean = expr::CleanPath(path);
  size_t start = 0;
  // The <= lets the text after the last slash, or a path with no slash, become a segment.
  // "/users/{id}/files/{*p}" gives "users" / Segment / "files" / Remaining, with values id then p.
  while (start <= clean.size()) {
    size_t end = clean.find('/', start);
    if (end == std::string::npos) end = clean.size();
    const std::string segment = clean.substr(start, end - start);
    start = end + 1;
    // Empty and "." segments, from leading, trailing or doubled slashes, add nothing to the
    // matcher.
    if (segment.empty() || segment == ".") continue;
    std::string name;
    bool rest = false;
    std::string piece = Literal(segment);
    // A wildcard counts only when it is the whole segment; "v{id}" stays a literal.
    if (WildcardAt(segment, 0, &name, &rest) == segment.size()) {
      piece = rest ? "Remaining" : "Segment";
      values.push_back(name);
    }
    matcher += (matcher.empty() ? "" : " / ") + piece;
  }
  return matcher;
}

std::string PathExpression(const std::string& path, const std::string& id) {
  std::string out, text;
  for (size_t i = 0; i < path.size();) {
    // Wildcards are recognised only right after a slash: "/a/{id}.json" gives "/a/" + id +
    // ".json", while "x{id}" stays text.
    const size_t length = i > 0 && path[i - 1] == '/' ? WildcardAt(path, i, nullptr, nullptr) : 0;
    if (length == 0) {
      text += path[i++];
      continue;
    }
    if (!text.empty()) out += (out.empty() ? "" : " + ") + Literal(text);
    out += (out.empty() ? "" : " + ") + id;
    text.clear();
    i += length;
  }
  // An empty path still yields the empty literal "" rather than an empty expression.
  if (!text.empty() || out.empty()) out += (out.empty() ? "" : " + ") + Literal(text);
  return out;
}

std::string FullPath(const expr::HTTPServiceExpr& service, const expr::RouteExpr& route) {
  const std::string base = service.Paths.empty() ? "" : service.Paths.front();
  const std::string joined = expr::JoinPaths({base, route.Path});
  // rfind with start 0 tests for a leading slash: "orders" becomes "/orders", and "/orders" stays
  // as it is.
  return joined.rfind('/', 0) == 0 ? joined : "/" + joined;
}

}  // namespace vantor::scala_service::http
