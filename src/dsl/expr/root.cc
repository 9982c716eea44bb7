/*
 * Implements the root model's behaviour. Name lookups return the first exact match. Error lookups
 * chain from method to service to root. Methods get Empty payloads and results when none is given.
 * The set walk fixes the order in which the engine's passes visit expressions. The root also
 * creates the shared body copies lazily and keeps cached name indexes for schema lookups.
 */
#include "dsl/expr/root.h"

#include "base/error.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_body.h"
#include "dsl/expr/quote.h"

namespace vantor::dsl::expr {
namespace {

template <typename T>
T* FirstNamed(const std::vector<T*>& list, const std::string& name) {
  for (T* e : list) {
    if (e->Name == name) return e;
  }
  return nullptr;
}

void FinalizeUserType(AttributeExpr* a) {
  // A null attribute is skipped, and only user-defined types are finalized.
  if (a == nullptr) return;
  if (auto user = dynamic_cast<CustomType*>(a->Type)) user->Finalize();
}

std::string ServiceName(const std::string& name) {
  return name.empty() ? "unnamed service" : "service " + Quote(name);
}

}  // namespace

void ProjectExpr::Finalize() {
  if (Name.empty()) Name = "project";
}

std::string MethodExpr::ExprName() const {
  std::string part = Name.empty() ? "unnamed method" : "method " + Quote(Name);
  return Service ? ServiceName(Service->Name) + " " + part : part;
}

void MethodExpr::Prepare() {
  // Each default is a separate attribute, so payload and result never alias.
  if (Payload == nullptr) Payload = arena_->New<AttributeExpr>(Empty());
  if (Result == nullptr) Result = arena_->New<AttributeExpr>(Empty());
}

// Finalize repeats the Prepare defaults, so a method that skipped Prepare still ends with non-null
// attributes.
void MethodExpr::Finalize() {
  if (Payload) {
    FinalizeUserType(Payload);
  } else {
    Payload = arena_->New<AttributeExpr>(Empty());
  }
  if (Result) {
    FinalizeUserType(Result);
  } else {
    Result = arena_->New<AttributeExpr>(Empty());
  }
}

ErrorExpr* MethodExpr::Error(const std::string& name) const {
  if (ErrorExpr* e = FirstNamed(Errors, name)) return e;
  // A method without a service stops at its own errors.
  return Service ? Service->Error(name) : nullptr;
}

std::string ServiceExpr::ExprName() const { return ServiceName(Name); }

void ServiceExpr::Finalize() {
  for (ErrorExpr* e : Errors) FinalizeUserType(e->Attribute());
}

MethodExpr* ServiceExpr::Method(const std::string& name) const { return FirstNamed(Methods, name); }

ErrorExpr* ServiceExpr::Error(const std::string& name) const {
  if (ErrorExpr* e = FirstNamed(Errors, name)) return e;
  return root_ ? root_->Error(name) : nullptr;
}

RootExpr::RootExpr() { API = NewAPIExpr(); }

RootExpr::~RootExpr() = default;

SharedBodyCopies& RootExpr::body_copies() {
  // Created on first use, so a run that never derives bodies does not allocate them.
  if (body_copies_ == nullptr) body_copies_ = std::make_unique<SharedBodyCopies>();
  return *body_copies_;
}

APIExpr* RootExpr::NewAPIExpr() {
  auto* api = arena_.New<APIExpr>();
  api->HTTP = arena_.New<HTTPExpr>(this);
  return api;
}

void RootExpr::WalkSets(const SetWalker& walker) {
  // The project and API are supplied before walking, so the first set is never empty.
  if (Project == nullptr) Project = arena_.New<ProjectExpr>();
  if (API == nullptr) API = NewAPIExpr();
  walker({API});

  ExpressionSet set;
  set.reserve(Schemas.size());
  // Schemas are walked through their attributes, not as schemas themselves.
  for (CustomType* s : Schemas) set.push_back(s->Attribute());
  walker(set);

  set.clear();
  for (CustomType* s : ResultSchemas) {
    auto* rs = dynamic_cast<ResultSchemaExpr*>(s);
    // Every result schema must be a ResultSchemaExpr, and anything else aborts the walk with a
    // Fault.
    if (rs == nullptr) throw Fault("result schema list holds " + s->ExprName());
    set.push_back(rs);
  }
  walker(set);

  walker(ExpressionSet(Services.begin(), Services.end()));

  set.clear();
  // All methods form one set, grouped by service in service order.
  for (ServiceExpr* s : Services) set.insert(set.end(), s->Methods.begin(), s->Methods.end());
  walker(set);

  HTTPExpr* http = API->HTTP;
  if (http == nullptr) return;
  // Sorting before the walk lets a parent service be processed before its children.
  SortHTTPServicesByParent(http->Services);
  walker({http});
  walker(ExpressionSet(http->Services.begin(), http->Services.end()));
  set.clear();
  for (HTTPServiceExpr* s : http->Services) {
    set.insert(set.end(), s->HTTPEndpoints.begin(), s->HTTPEndpoints.end());
  }
  walker(set);
}

void RootExpr::Finalize() {
  if (Project == nullptr) Project = arena_.New<ProjectExpr>();
}

// If the list shrank, the index is dropped and rebuilt. Newly appended elements are then indexed,
// and emplace keeps the first position of a repeated name. For example, with two "User" schemas
// the map holds 0. If schema 0 is renamed "Account", a lookup of "User" hits 0, sees the name
// differ and scans to find 1. "Account" misses the map and is found by the scan.
CustomType* RootExpr::NameIndex::Find(const std::vector<CustomType*>& list,
                                      const std::string& name) {
  if (indexed > list.size()) {
    first.clear();
    indexed = 0;
  }
  for (; indexed < list.size(); ++indexed) first.emplace(list[indexed]->Name(), indexed);
  auto it = first.find(name);
  if (it != first.end() && list[it->second]->Name() == name) return list[it->second];
  for (CustomType* t : list) {
    if (t->Name() == name) return t;
  }
  return nullptr;
}

CustomType* RootExpr::Schema(const std::string& name) const {
  return schema_index_.Find(Schemas, name);
}

CustomType* RootExpr::ResultSchema(const std::string& name) const {
  return result_schema_index_.Find(ResultSchemas, name);
}

ServiceExpr* RootExpr::Service(const std::string& name) const { return FirstNamed(Services, name); }

ErrorExpr* RootExpr::Error(const std::string& name) const { return FirstNamed(Errors, name); }

}  // namespace vantor::dsl::expr
