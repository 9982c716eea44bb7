/*
 * HTTP mapping of services, endpoints and routes. HTTPExpr holds the services, and each service
 * holds its endpoints, errors and paths. An endpoint's Prepare merges headers and params in this
 * order: the API's, the service's, those of the parent service's canonical endpoint, then its own.
 * It also adds route wildcards and a default response. Finalize then builds the bodies and
 * responses and resolves errors. Full paths join the API path, the parent's canonical route, the
 * service path and the route path, so paths and params depend on services and parents being named
 * and linked first.
 */
#include "dsl/expr/http.h"

#include <algorithm>
#include <unordered_set>

#include "base/error.h"
#include "dsl/expr/http_body.h"
#include "dsl/expr/http_path.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/quote.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {
namespace {

// Returns the first element in list order whose name matches, or null, so any later element of the
// same name is never found.
template <typename T, typename Name>
T* FirstNamed(const std::vector<T*>& list, const std::string& name, Name name_of) {
  for (T* e : list) {
    if (name_of(e) == name) return e;
  }
  return nullptr;
}

// Adds a parameter of type string: what merging a mapped attribute of that one member gives (a
// copy of a new string attribute set under the name; re-mapping changes nothing, as a wildcard
// name holds no ":"), without copying and re-mapping every parameter once per wildcard.
void AddStringParam(Arena& arena, MappedAttributeExpr* params, const std::string& name) {
  params->Members()->Set(name, arena.New<AttributeExpr>(String()));
}

}  // namespace

void HTTPExpr::Finalize() {
  // Each list defaults to JSON and XML only when nothing was declared.
  if (Consumes.empty()) Consumes = {"application/json", "application/xml"};
  if (Produces.empty()) Produces = {"application/json", "application/xml"};
}

HTTPServiceExpr* HTTPExpr::Service(const std::string& name) const {
  return FirstNamed(Services, name, [](const HTTPServiceExpr* s) { return s->HttpServiceName; });
}

// Get-or-create by name: an existing service is returned as it is and the service argument is then
// ignored.
HTTPServiceExpr* HTTPExpr::ServiceFor(ServiceExpr* service, const std::string& name) {
  if (HTTPServiceExpr* existing = Service(name)) return existing;
  auto* created = root_->arena().New<HTTPServiceExpr>(root_);
  created->HttpServiceName = name;
  created->Service = service;
  Services.push_back(created);
  return created;
}

std::string HTTPServiceExpr::Description() const { return Service ? Service->Description : ""; }

std::string HTTPServiceExpr::ExprName() const {
  return HttpServiceName.empty() ? "unnamed service" : "service " + Quote(HttpServiceName);
}

void HTTPServiceExpr::Finalize() {
  if (Paths.empty()) Paths = {"/"};
}

ErrorExpr* HTTPServiceExpr::Error(const std::string& name) const {
  // Errors are looked up on the linked service when there is one, otherwise on the root.
  if (Service != nullptr) return Service->Error(name);
  return root_->Error(name);
}

HTTPEndpointExpr* HTTPServiceExpr::Endpoint(const std::string& name) const {
  return FirstNamed(HTTPEndpoints, name, [](const HTTPEndpointExpr* e) { return e->Name(); });
}

HTTPEndpointExpr* HTTPServiceExpr::EndpointFor(const std::string& name, MethodExpr* method) {
  if (HTTPEndpointExpr* existing = Endpoint(name)) return existing;
  auto* created = root_->arena().New<HTTPEndpointExpr>(root_, method, this);
  HTTPEndpoints.push_back(created);
  return created;
}

HTTPEndpointExpr* HTTPServiceExpr::CanonicalEndpoint() const {
  // Without a declared canonical name, the endpoint named "show" is canonical, if it exists.
  return Endpoint(CanonicalEndpointName.empty() ? "show" : CanonicalEndpointName);
}

HTTPServiceExpr* HTTPServiceExpr::Parent() const {
  if (ParentName.empty()) return nullptr;
  // The parent is found by name among the API's HTTP services, so it is null when the name matches
  // none.
  return root_->API->HTTP->Service(ParentName);
}

HTTPErrorExpr* HTTPServiceExpr::HTTPError(const std::string& name) const {
  return FirstNamed(HTTPErrors, name, [](const HTTPErrorExpr* e) { return e->Name; });
}

std::vector<std::string> HTTPServiceExpr::FullPaths() const {
  const std::string& api_path = root_->API->HTTP->Path;
  // Before Finalize gives "/" to a service with no paths, this yields the API path alone.
  if (Paths.empty()) return {JoinPaths({api_path})};
  // A parent chain that leads back to this service would otherwise recurse forever. The Reset
  // guard clears the flag on every exit, a throw included.
  if (computing_paths_) throw Fault(ExprName() + " is its own parent");
  computing_paths_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{computing_paths_};

  std::vector<std::string> full;
  for (const std::string& p : Paths) {
    // A path starting with "//" is taken as absolute, without any base.
    if (p.rfind("//", 0) == 0) {
      full.push_back(CleanURLPath(p));
      continue;
    }
    std::vector<std::string> bases;
    if (HTTPServiceExpr* parent = Parent()) {
      HTTPEndpointExpr* canonical = parent->CanonicalEndpoint();
      // Only the first route of the parent's canonical endpoint gives bases. With no canonical
      // endpoint or no routes, bases stays empty and this path adds nothing.
      if (canonical != nullptr && !canonical->Routes.empty()) {
        for (const std::string& fp : canonical->Routes[0]->FullPaths()) {
          bases.push_back(JoinPaths({fp}));
        }
      }
    } else {
      bases.push_back(api_path);
    }
    for (const std::string& base : bases) full.push_back(CleanURLPath(JoinPaths({base, p})));
  }
  return full;
}

std::string HTTPEndpointExpr::Name() const { return Method ? Method->Name : ""; }

std::string HTTPEndpointExpr::Description() const { return Method ? Method->Description : ""; }

std::string HTTPEndpointExpr::ExprName() const {
  std::string name = Name();
  std::string part = name.empty() ? "unnamed HTTP endpoint" : "HTTP endpoint " + Quote(name);
  return Service ? Service->ExprName() + " " + part : part;
}

bool HTTPEndpointExpr::HasAbsoluteRoutes() const {
  // all_of is true for no routes, so an endpoint without routes counts as absolute and inherits
  // nothing from a parent.
  return std::all_of(Routes.begin(), Routes.end(),
                     [](const RouteExpr* r) { return r->IsAbsolute(); });
}

// Builds a new object of the route wildcard members, taken from the params' attribute by name. A
// name that is required in the params stays required here, and a name in several routes is set and
// required only once.
MappedAttributeExpr* HTTPEndpointExpr::PathParams() const {
  Arena& arena = root_->arena();
  auto* object = arena.New<Object>();
  auto* attribute = arena.New<AttributeExpr>(object);
  if (Params != nullptr) {
    AttributeExpr* params = Params->Attribute();
    ValidationExpr validation;
    for (const RouteExpr* r : Routes) {
      for (const std::string& name : r->Params()) {
        object->Set(name, params->Find(name));
        if (Params->Inner()->IsRequired(name)) validation.AddRequired({name});
      }
    }
    attribute->Validation = validation;
  }
  return NewMappedAttributeExpr(arena, attribute);
}

// The complement of PathParams: every params member that is not a route wildcard.
MappedAttributeExpr* HTTPEndpointExpr::QueryParams() const {
  Arena& arena = root_->arena();
  auto* object = arena.New<Object>();
  auto* attribute = arena.New<AttributeExpr>(object);
  if (Params != nullptr) {
    std::unordered_set<std::string> wildcards;
    for (const RouteExpr* r : Routes) {
      for (std::string& name : r->Params()) wildcards.insert(std::move(name));
    }
    ValidationExpr validation;
    AttributeExpr* params = Params->Attribute();
    for (const auto& m : *AsObject(params->Type)) {
      if (wildcards.count(m.Name)) continue;
      object->Set(m.Name, m.Attribute);
      // Only the part before ":" is checked for being required, so a member "limit:l" is checked
      // as "limit"; a name with no ":" is used whole.
      std::string key = m.Name.substr(0, m.Name.find(':'));
      if (Params->Inner()->IsRequired(key)) validation.AddRequired({key});
    }
    attribute->Validation = validation;
  }
  return NewMappedAttributeExpr(arena, attribute);
}

// Fresh mapped attributes are filled in a fixed order, so the API, service, parent canonical and
// endpoint levels arrive one after another, and the endpoint's own come last.
void HTTPEndpointExpr::Prepare() {
  Arena& arena = root_->arena();
  HTTPExpr* http = root_->API->HTTP;
  MappedAttributeExpr* headers = NewEmptyMappedAttributeExpr(arena);
  headers->Merge(http->Headers);
  if (Service != nullptr) headers->Merge(Service->Headers);
  MappedAttributeExpr* params = NewEmptyMappedAttributeExpr(arena);
  params->Merge(http->Params);
  if (Service != nullptr) params->Merge(Service->Params);

  HTTPServiceExpr* parent = Service ? Service->Parent() : nullptr;
  HTTPEndpointExpr* canonical = parent ? parent->CanonicalEndpoint() : nullptr;
  // Inheritance from the parent's canonical endpoint happens only when at least one route is
  // relative.
  if (canonical != nullptr && !HasAbsoluteRoutes()) {
    headers->Merge(canonical->Headers);
    MappedAttributeExpr* inherited = canonical->PathParams();
    params->Merge(inherited);
    AttributeExpr* canonical_payload = canonical->Method ? canonical->Method->Payload : nullptr;
    AttributeExpr* payload = Method ? Method->Payload : nullptr;
    // Each inherited path param that the canonical payload declares is copied into this payload
    // when missing. An Empty payload type is first replaced by a new object, so the shared Empty
    // is never changed.
    for (const auto& m : *inherited->Members()) {
      AttributeExpr* source = canonical_payload ? canonical_payload->Find(m.Name) : nullptr;
      if (source == nullptr || payload == nullptr) continue;
      if (payload->Type == Empty()) payload->Type = arena.New<Object>();
      if (Object* o = AsObject(payload->Type); o != nullptr && o->Attribute(m.Name) == nullptr) {
        o->Set(m.Name, source);
      }
    }
  }

  headers->Merge(Headers);
  params->Merge(Params);
  Headers = headers;
  Params = params;

  // Any route wildcard still missing from the params becomes a string param.
  for (const RouteExpr* r : Routes) {
    for (const std::string& name : r->Params()) {
      if (Params->Inner()->Find(name) == nullptr) AddStringParam(arena, Params, name);
    }
  }

  // Without declared responses, one default is added: 204 when there is no payload, otherwise 200.
  if (Responses.empty()) {
    auto* response = arena.New<HTTPResponseExpr>(&arena);
    bool no_payload =
        Method == nullptr || Method->Payload == nullptr || Method->Payload->Type == Empty();
    response->StatusCode = no_payload ? 204 : 200;
    response->Parent = this;
    Responses.push_back(response);
  }
  if (Service != nullptr) {
    // The service's errors are duplicated per endpoint, so finalizing them here leaves the
    // service's own untouched.
    for (const HTTPErrorExpr* e : Service->HTTPErrors) HTTPErrors.push_back(e->Dup(arena));
  }
  for (HTTPResponseExpr* r : Responses) r->Prepare();
  for (HTTPErrorExpr* e : HTTPErrors) e->Response->Prepare();
}

void HTTPEndpointExpr::Finalize() {
  AttributeExpr* payload = Method ? Method->Payload : nullptr;
  InitAttr(Params, payload);
  InitAttr(Headers, payload);

  // A body is always built, but Finalize runs on it only when one was declared.
  bool declared = Body != nullptr;
  Body = HTTPRequestBody(this);
  if (declared) Body->Finalize();

  AttributeExpr* result = Method ? Method->Result : nullptr;
  for (HTTPResponseExpr* r : Responses) {
    r->Finalize(this, result);
    r->Body = HTTPResponseBody(this, r);
    r->Body->Finalize();
  }

  if (Method != nullptr) {
    // Method errors with no mapping yet take every API-level mapping of the same name.
    const auto& api_errors = root_->API->HTTP->Errors;
    for (const ErrorExpr* e : Method->Errors) {
      bool has = std::any_of(HTTPErrors.begin(), HTTPErrors.end(),
                             [&](const HTTPErrorExpr* h) { return h->Name == e->Name; });
      if (has) continue;
      for (const HTTPErrorExpr* h : api_errors) {
        if (h->Name == e->Name) HTTPErrors.push_back(h->Dup(root_->arena()));
      }
    }
  }
  for (HTTPErrorExpr* e : HTTPErrors) e->Finalize(this);
}

std::string RouteExpr::ExprName() const {
  std::string of = Endpoint ? Endpoint->ExprName() : "unnamed HTTP endpoint";
  return "route " + Method + " \"" + Path + "\" of " + of;
}

std::vector<std::string> RouteExpr::FullPaths() const {
  // An absolute route drops its first character and ignores the service paths.
  if (IsAbsolute()) return {CleanURLPath(Path.substr(1))};
  std::vector<std::string> full;
  // A route without an endpoint or service has no full paths.
  if (Endpoint == nullptr || Endpoint->Service == nullptr) return full;
  for (const std::string& s : Endpoint->Service->FullPaths()) {
    full.push_back(CleanURLPath(JoinPaths({s, Path})));
  }
  return full;
}

// Wildcard names across all full paths, deduplicated in the order first seen.
std::vector<std::string> RouteExpr::Params() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const std::string& p : FullPaths()) {
    for (std::string& name : ExtractHTTPWildcards(p)) {
      if (seen.insert(name).second) names.push_back(std::move(name));
    }
  }
  return names;
}

// before(a, b) holds when b names a as its parent, so each service moves left past neighbours that
// name it as their parent, and all other pairs keep their order.
void SortHTTPServicesByParent(std::vector<HTTPServiceExpr*>& services) {
  auto before = [](const HTTPServiceExpr* a, const HTTPServiceExpr* b) {
    return !b->ParentName.empty() && b->ParentName == a->HttpServiceName;
  };
  // Insertion sort: stable, and meaningful for this relation, which is not an ordering.
  for (size_t i = 1; i < services.size(); ++i) {
    for (size_t j = i; j > 0 && before(services[j], services[j - 1]); --j) {
      std::swap(services[j], services[j - 1]);
    }
  }
}

}  // namespace vantor::dsl::expr
