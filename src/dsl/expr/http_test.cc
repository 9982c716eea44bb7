/*
 * Tests of the HTTP model, built with the HTTPModel helper. They check how a route's full paths
 * join the API path, the service paths and the route path, and which parameters come from those
 * paths. Parent services prefix their children's paths through their canonical endpoint. Endpoint
 * params split into path and query params, absolute routes are detected, expression names are
 * built and lookups reuse what exists. After a run, services are ordered parents first. Each test
 * or case builds a fresh model, so no state carries over between them.
 */
#include "dsl/expr/http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"
#include "dsl/expr/http_testing.h"
#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Names;

TEST(HTTPRouteTest, FullPathsAndParams) {
  struct Case {
    std::string name;
    std::string api_path;
    std::vector<std::string> service_paths;
    std::string route;
    std::vector<std::string> full;
    std::vector<std::string> params;
  };
  // A route or base starting with "//" is absolute: it drops the API and service prefix and keeps
  // one slash, so "//health" gives "/health". Otherwise the parts join, for example "/v1" +
  // "/users" + "/{id}" gives "/v1/users/{id}". There is one full path per service path, and a
  // trailing slash is dropped. A parameter shared by both bases, "t", is listed once.
  const Case cases[] = {
      {"base path",
       "",
       {"/api"},
       "/users/{id}/orders/{*rest}",
       {"/api/users/{id}/orders/{*rest}"},
       {"id", "rest"}},
      {"api path", "/v1", {"/users"}, "/{id}", {"/v1/users/{id}"}, {"id"}},
      {"no service path", "/v1", {}, "/x", {"/v1/x"}, {}},
      {"absolute route", "/v1", {"/a", "/b"}, "//health", {"/health"}, {}},
      {"two bases", "", {"/a/{t}", "/b/{t}"}, "/{id}", {"/a/{t}/{id}", "/b/{t}/{id}"}, {"t", "id"}},
      {"absolute base", "/v1", {"//root", "/rel"}, "", {"/root", "/v1/rel"}, {}},
      {"trailing slash", "", {"/a"}, "/b/", {"/a/b"}, {}},
      {"empty route", "", {"/orders"}, "", {"/orders"}, {}},
  };
  for (const Case& c : cases) {
    testing::HTTPModel m;
    m.http->Path = c.api_path;
    m.HTTPService("user", c.service_paths);
    HTTPEndpointExpr* e = m.Endpoint(m.Method("user", "show"), {c.route});
    // Every case declares exactly one route, so Routes[0] is the only one.
    EXPECT_THAT(e->Routes[0]->FullPaths(), ElementsAreArray(c.full)) << c.name;
    EXPECT_THAT(e->Routes[0]->Params(), ElementsAreArray(c.params)) << c.name;
  }
}

// A child's relative path is prefixed with the full path of the parent's canonical endpoint's
// first route: "/users" + "/{user_id}" + "/orders". The second route "/other/{x}" is not used, and
// "//all" ignores the parent.
TEST(HTTPRouteTest, ParentCanonicalEndpointPrefixesRelativePaths) {
  testing::HTTPModel m;
  m.HTTPService("user", {"/users"});
  m.Endpoint(m.Method("user", "show"), {"/{user_id}", "/other/{x}"});
  HTTPServiceExpr* orders = m.HTTPService("order", {"/orders", "//all"});
  orders->ParentName = "user";
  // Parent() resolves ParentName through the HTTP part's service lookup.
  EXPECT_EQ(orders->Parent(), m.http->Service("user"));
  EXPECT_THAT(orders->FullPaths(), ElementsAre("/users/{user_id}/orders", "/all"));

  HTTPServiceExpr* items = m.HTTPService("item", {"/items"});
  // With no path from the parent to prefix, the child's relative paths yield nothing.
  items->ParentName = "order";  // order has no canonical endpoint: no path
  EXPECT_THAT(items->FullPaths(), ElementsAre());
  items->CanonicalEndpointName = "list";
  m.Endpoint(m.Method("order", "list"), {});
  orders->CanonicalEndpointName = "list";  // a canonical endpoint without route: no path either
  // Naming a canonical endpoint that has no routes still gives the child no paths.
  EXPECT_THAT(items->FullPaths(), ElementsAre());

  HTTPServiceExpr* loop = m.HTTPService("loop", {"/l"});
  loop->ParentName = "loop";
  m.Endpoint(m.Method("loop", "show"), {"/{id}"});
  // A service that names itself as parent makes path resolution throw a Fault.
  EXPECT_THROW(loop->FullPaths(), Fault);
}

// The route's "{id}" makes "id" a path param and the rest become query params. "size:page_size"
// keeps "size" as the member name and "page_size" as its element name. Each half keeps only its
// own required names.
TEST(HTTPEndpointTest, SplitsPathAndQueryParams) {
  testing::HTTPModel m;
  m.HTTPService("user", {"/users"});
  HTTPEndpointExpr* e = m.Endpoint(m.Method("user", "show"), {"/{id}"});
  e->Params =
      m.Mapped({{"id", Int()}, {"page", Int()}, {"size:page_size", Int()}}, {"id", "page", "size"});
  MappedAttributeExpr* path = e->PathParams();
  EXPECT_THAT(Names(path->Members()), ElementsAre("id"));
  EXPECT_EQ(path->Inner()->Find("id")->Type, Int());
  EXPECT_THAT(path->Inner()->Validation->Required, ElementsAre("id"));
  MappedAttributeExpr* query = e->QueryParams();
  EXPECT_THAT(Names(query->Members()), ElementsAre("page", "size"));
  EXPECT_EQ(query->ElemName("size"), "page_size");
  EXPECT_THAT(query->Inner()->Validation->Required, ElementsAre("page", "size"));

  // Without a required list the mapped attribute has no validation, so "page" is not required.
  e->Params = m.Mapped({{"id", Int()}, {"page", Int()}});
  EXPECT_FALSE(e->QueryParams()->Inner()->IsRequired("page"));
}

TEST(HTTPEndpointTest, AbsoluteRoutesAndNames) {
  testing::HTTPModel m;
  m.HTTPService("user", {"/users"});
  HTTPEndpointExpr* none = m.Endpoint(m.Method("user", "list"), {});
  HTTPEndpointExpr* both = m.Endpoint(m.Method("user", "show"), {"//a", "//b"});
  HTTPEndpointExpr* mixed = m.Endpoint(m.Method("user", "find"), {"//a", "/b"});
  // An endpoint with no routes counts as having only absolute routes. One relative route, as in
  // mixed, makes it false.
  EXPECT_TRUE(none->HasAbsoluteRoutes());
  EXPECT_TRUE(both->HasAbsoluteRoutes());
  EXPECT_FALSE(mixed->HasAbsoluteRoutes());

  EXPECT_EQ(mixed->ExprName(), "service \"user\" HTTP endpoint \"find\"");
  EXPECT_EQ(mixed->Routes[1]->ExprName(),
            "route GET \"/b\" of service \"user\" HTTP endpoint \"find\"");
  // Empty service and method names fall back to the "unnamed" forms.
  EXPECT_EQ(HTTPEndpointExpr(&m.root, nullptr, nullptr).ExprName(), "unnamed HTTP endpoint");
  EXPECT_EQ(HTTPServiceExpr(&m.root).ExprName(), "unnamed service");
  EXPECT_EQ(m.http->ExprName(), "API HTTP");

  // Lookups reuse what exists.
  EXPECT_EQ(m.http->ServiceFor(m.Service("other"), "user"), m.http->Service("user"));
  // EndpointFor with a null method returns the endpoint already named "show" rather than making
  // one. That same endpoint is the service's canonical one.
  EXPECT_EQ(m.http->Service("user")->EndpointFor("show", nullptr), both);
  EXPECT_EQ(m.http->Service("user")->CanonicalEndpoint(), both);
}

// Cases: a child declared before its parent moves after it. Unrelated services keep their declared
// order, c, b, a. An already ordered list stays as it is.
TEST(HTTPServiceTest, WalkPutsParentsFirst) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> services;  // name, parent
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{{"b", "a"}, {"a", ""}}, {"a", "b"}},
      {{{"c", ""}, {"b", ""}, {"a", ""}}, {"c", "b", "a"}},
      {{{"a", ""}, {"b", "a"}}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    testing::HTTPModel m;
    for (const auto& [name, parent] : c.services) m.HTTPService(name, {})->ParentName = parent;
    m.Run();
    std::vector<std::string> order;
    for (HTTPServiceExpr* s : m.http->Services) order.push_back(s->Name());
    EXPECT_THAT(order, ElementsAreArray(c.order));
    // Each service is declared with no paths, yet after the run the first one has the single path
    // "/".
    EXPECT_THAT(m.http->Services[0]->Paths, ElementsAre("/"));
  }
}

}  // namespace
}  // namespace vantor::dsl::expr
