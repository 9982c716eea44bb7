/*
 * A test helper that builds a small model on a fresh RootExpr, with every record allocated in the
 * root's arena so it lives as long as the model. Services and HTTP services are looked up by name
 * before being created, so helpers can be called repeatedly and share one service. Endpoint
 * creates the HTTP service on demand and adds one route per path. Run executes the DSL passes over
 * the root with a new context.
 */
#pragma once
// A small HTTP model for tests: services with methods, HTTP services with endpoints and routes.
#include <string>
#include <utility>
#include <vector>

#include "dsl/engine/engine.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/root.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr::testing {

// Members initialise in declaration order, so root must stay first: arena and http read it.
struct HTTPModel {
  RootExpr root;
  Arena& arena = root.arena();
  HTTPExpr* http = root.API->HTTP;

  AttributeExpr* Att(DataType* type) { return arena.New<AttributeExpr>(type); }
  // An object attribute; names listed in required are required.
  AttributeExpr* ObjAtt(const std::vector<std::pair<std::string, DataType*>>& members,
                        const std::vector<std::string>& required = {}) {
    auto* object = arena.New<Object>();
    for (const auto& [name, type] : members) object->Set(name, Att(type));
    AttributeExpr* a = Att(object);
    // Validation is created only when names are required. Tests that expect a member not to be
    // required rely on its absence.
    if (!required.empty()) a->Validation.emplace().AddRequired(required);
    return a;
  }
  SchemaExpr* Schema(const std::string& name, AttributeExpr* attribute) {
    auto* s = arena.New<SchemaExpr>(name, attribute);
    root.Schemas.push_back(s);
    return s;
  }
  MappedAttributeExpr* Mapped(const std::vector<std::pair<std::string, DataType*>>& members,
                              const std::vector<std::string>& required = {}) {
    return NewMappedAttributeExpr(arena, ObjAtt(members, required));
  }

  ServiceExpr* Service(const std::string& name) {
    // Returns the existing service of that name, so several methods can share it.
    if (ServiceExpr* s = root.Service(name)) return s;
    auto* s = arena.New<ServiceExpr>(&root);
    s->Name = name;
    root.Services.push_back(s);
    return s;
  }
  MethodExpr* Method(const std::string& service, const std::string& name,
                     AttributeExpr* payload = nullptr, AttributeExpr* result = nullptr) {
    ServiceExpr* s = Service(service);
    auto* m = arena.New<MethodExpr>(&arena);
    m->Name = name;
    m->Service = s;
    m->Payload = payload;
    m->Result = result;
    s->Methods.push_back(m);
    return m;
  }
  HTTPServiceExpr* HTTPService(const std::string& name, std::vector<std::string> paths) {
    // ServiceFor reuses an existing HTTP service of that name. Paths is overwritten on every call,
    // not appended.
    HTTPServiceExpr* hs = http->ServiceFor(Service(name), name);
    hs->Paths = std::move(paths);
    return hs;
  }
  // An endpoint of the HTTP service of the method's service, with one route per path.
  HTTPEndpointExpr* Endpoint(MethodExpr* method, const std::vector<std::string>& paths,
                             const std::string& verb = "GET") {
    HTTPServiceExpr* hs = http->Service(method->Service->Name);
    // A method whose service has no HTTP service yet gets one with no paths.
    if (hs == nullptr) hs = HTTPService(method->Service->Name, {});
    HTTPEndpointExpr* e = hs->EndpointFor(method->Name, method);
    for (const std::string& p : paths) {
      // Each route takes the given verb, which is "GET" by default, and points back to its
      // endpoint.
      auto* r = arena.New<RouteExpr>();
      r->Method = verb;
      r->Path = p;
      r->Endpoint = e;
      e->Routes.push_back(r);
    }
    return e;
  }
  HTTPResponseExpr* Response(HTTPEndpointExpr* e, int code) {
    auto* r = arena.New<HTTPResponseExpr>(&arena);
    r->StatusCode = code;
    r->Parent = e;
    e->Responses.push_back(r);
    return r;
  }
  // Each call registers the root with a new context and runs every pass again.
  void Run() {
    DslContext ctx;
    ctx.RegisterRoot(&root);
    ctx.RunDSL();
  }
};

}  // namespace vantor::dsl::expr::testing
