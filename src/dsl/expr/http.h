#pragma once
// The HTTP part of the model: how services and methods are exposed over HTTP. The HTTP API reader
// declares services, endpoints, routes, parameters and responses; the prepare and finalize passes
// (http.cc, http_body.cc) derive parameters, headers, bodies and responses from the methods.
#include <string>
#include <vector>

#include "dsl/engine/engine.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/http_mapped.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::expr {

class HTTPServiceExpr;
class HTTPEndpointExpr;
class HTTPResponseExpr;
class HTTPErrorExpr;
class RouteExpr;

// The API's HTTP part (root.API->HTTP).
class HTTPExpr : public dsl::Expression, public dsl::Finalizer {
 public:
  explicit HTTPExpr(RootExpr* root) : root_(root) {}

  std::string Path;                        // API base path
  MappedAttributeExpr* Params = nullptr;   // parameters of every endpoint
  MappedAttributeExpr* Headers = nullptr;  // headers of every endpoint
  std::vector<std::string> Consumes;
  std::vector<std::string> Produces;
  std::vector<HTTPServiceExpr*> Services;
  std::vector<HTTPErrorExpr*> Errors;  // shared by all services

  std::string ExprName() const override { return "API HTTP"; }
  // Empty media type lists become JSON and XML.
  void Finalize() override;

  // The first HTTP service of that name, or null.
  HTTPServiceExpr* Service(const std::string& name) const;
  // Service(name) when there is one (whatever service it exposes), else a new HTTP service of that
  // name exposing service, appended to Services.
  HTTPServiceExpr* ServiceFor(ServiceExpr* service, const std::string& name);

 private:
  RootExpr* root_;
};

// One HTTP API file: the methods of a service exposed under base paths.
class HTTPServiceExpr : public dsl::Expression, public dsl::Preparer, public dsl::Finalizer {
 public:
  explicit HTTPServiceExpr(RootExpr* root) : root_(root) {}

  std::string HttpServiceName;
  ServiceExpr* Service = nullptr;  // the service it exposes
  std::vector<std::string> Paths;  // base paths
  MappedAttributeExpr* Params = nullptr;
  MappedAttributeExpr* Headers = nullptr;
  std::string ParentName;             // parent HTTP service, "" when none
  std::string CanonicalEndpointName;  // "" means "show"
  std::vector<HTTPEndpointExpr*> HTTPEndpoints;
  std::vector<HTTPErrorExpr*> HTTPErrors;
  MetaExpr Meta;

  RootExpr* Root() const { return root_; }
  std::string Name() const { return HttpServiceName; }
  std::string Description() const;
  std::string ExprName() const override;
  void Prepare() override {}
  // No base path means "/".
  void Finalize() override;

  // The exposed service's error, else the root's.
  ErrorExpr* Error(const std::string& name) const;
  HTTPEndpointExpr* Endpoint(const std::string& name) const;
  // Endpoint(name) when there is one, else a new endpoint for method appended to HTTPEndpoints.
  HTTPEndpointExpr* EndpointFor(const std::string& name, MethodExpr* method);
  HTTPEndpointExpr* CanonicalEndpoint() const;
  HTTPServiceExpr* Parent() const;
  HTTPErrorExpr* HTTPError(const std::string& name) const;
  // Every base path prefixed with the API path, or with the paths of the parent's canonical
  // endpoint; "//p" is absolute and gives "/p". A parent cycle is a Fault.
  std::vector<std::string> FullPaths() const;

 private:
  RootExpr* root_;
  mutable bool computing_paths_ = false;
};

// A method exposed over HTTP.
class HTTPEndpointExpr : public dsl::Expression, public dsl::Preparer, public dsl::Finalizer {
 public:
  HTTPEndpointExpr(RootExpr* root, MethodExpr* method, HTTPServiceExpr* service)
      : Method(method), Service(service), root_(root) {}

  MethodExpr* Method;
  HTTPServiceExpr* Service;
  std::vector<RouteExpr*> Routes;
  MappedAttributeExpr* Params = nullptr;   // path and query parameters
  MappedAttributeExpr* Headers = nullptr;  // request headers
  AttributeExpr* Body = nullptr;           // request body; never null after Finalize
  std::vector<HTTPResponseExpr*> Responses;
  std::vector<HTTPErrorExpr*> HTTPErrors;
  bool MultipartRequest = false;
  MetaExpr Meta;

  RootExpr* Root() const { return root_; }
  std::string Name() const;
  std::string Description() const;
  std::string ExprName() const override;
  // Merges API, service, parent and own headers and parameters, adds route wildcards as string
  // parameters, a default response and the service's errors.
  void Prepare() override;
  // Types parameters and headers from the payload and derives the request and response bodies.
  void Finalize() override;

  // True when every route is absolute (also without routes).
  bool HasAbsoluteRoutes() const;
  // The parameters named by route wildcards, in route order.
  MappedAttributeExpr* PathParams() const;
  // The parameters no route wildcard names.
  MappedAttributeExpr* QueryParams() const;

 private:
  RootExpr* root_;
};

class RouteExpr : public dsl::Expression {
 public:
  std::string Method;  // as written by the reader ("GET", ...)
  std::string Path;
  HTTPEndpointExpr* Endpoint = nullptr;
  MetaExpr Meta;

  std::string ExprName() const override;
  bool IsAbsolute() const { return Path.rfind("//", 0) == 0; }
  // The route path under every full path of the endpoint's service; an absolute route stands alone.
  std::vector<std::string> FullPaths() const;
  // Wildcard names of the full paths, each once, in order of first appearance.
  std::vector<std::string> Params() const;
};

// Puts a service before another whose ParentName names it; other pairs keep their order.
void SortHTTPServicesByParent(std::vector<HTTPServiceExpr*>& services);

}  // namespace vantor::dsl::expr
