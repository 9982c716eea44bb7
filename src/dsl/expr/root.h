#pragma once
// The model root and the non-HTTP expressions: project, API, services, methods and errors.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/arena.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/schema.h"
#include "dsl/expr/types.h"

namespace vantor::dsl::expr {

class RootExpr;
class ServiceExpr;
class HTTPExpr;
struct SharedBodyCopies;

struct ContactExpr : public dsl::Expression {
  std::string Name, Email, Home;
  std::string ExprName() const override { return "Contact " + Name; }
};

struct LicenseExpr : public dsl::Expression {
  std::string Name, URL;
  std::string ExprName() const override { return "License " + Name; }
};

struct DocsExpr : public dsl::Expression {
  std::string Description, URL;
  std::string ExprName() const override { return "Documentation " + URL; }
};

// The project file's content.
struct ProjectExpr : public dsl::Expression, public dsl::Finalizer {
  std::string Name, Title, Description, Version, Repository;
  ContactExpr* Contact = nullptr;
  LicenseExpr* License = nullptr;
  DocsExpr* Docs = nullptr;
  MetaExpr Meta;

  std::string ExprName() const override { return "Project " + Name; }
  std::string Hash() const { return "_project_+" + Name; }
  // An empty name becomes "project" (the passes never walk the project).
  void Finalize() override;
};

// The API; its HTTP part (HTTPExpr, http.h) joins it with the HTTP model.
struct APIExpr : public dsl::Expression, public dsl::Finalizer {
  HTTPExpr* HTTP = nullptr;
  MetaExpr Meta;
  std::string ExprName() const override { return "API"; }
  std::string Hash() const { return "_api_+"; }
  void Finalize() override {}
};

// A named error: an attribute with a name.
class ErrorExpr : public dsl::Expression, public CompositeExpr {
 public:
  ErrorExpr(AttributeExpr* attribute, std::string name)
      : Name(std::move(name)), attribute_(attribute) {}
  std::string Name;
  AttributeExpr* Attribute() const override { return attribute_; }
  std::string ExprName() const override { return "attribute"; }

 private:
  AttributeExpr* attribute_;
};

// A command or query of a service.
class MethodExpr : public dsl::Expression, public dsl::Preparer, public dsl::Finalizer {
 public:
  // The arena receives the default payload and result attributes.
  explicit MethodExpr(Arena* arena) : arena_(arena) {}

  std::string Name;
  std::string Type;  // "command" or "query" as declared
  std::string Description;
  DocsExpr* Docs = nullptr;
  AttributeExpr* Payload = nullptr;
  AttributeExpr* Result = nullptr;
  std::vector<ErrorExpr*> Errors;
  ServiceExpr* Service = nullptr;
  MetaExpr Meta;

  // `service "user" method "create"`, "unnamed method" parts when names are empty.
  std::string ExprName() const override;
  // An absent payload or result becomes an attribute of type Empty.
  void Prepare() override;
  // Finalizes user types of payload and result.
  void Finalize() override;
  // The method's own error, else the service's (and so the root's).
  ErrorExpr* Error(const std::string& name) const;

 private:
  Arena* arena_;
};

class ServiceExpr : public dsl::Expression, public dsl::Finalizer {
 public:
  // The root answers error lookups the service cannot.
  explicit ServiceExpr(const RootExpr* root) : root_(root) {}

  std::string Name;
  std::string Description;
  DocsExpr* Docs = nullptr;
  std::vector<MethodExpr*> Methods;
  std::vector<ErrorExpr*> Errors;
  MetaExpr Meta;

  std::string ExprName() const override;
  std::string Hash() const { return "_service_+" + Name; }
  // Finalizes the user types of the service's errors.
  void Finalize() override;
  MethodExpr* Method(const std::string& name) const;
  ErrorExpr* Error(const std::string& name) const;

 private:
  const RootExpr* root_;
};

// The model root of one run. It owns the run's arena: every record of the model lives as long as
// the root. Lookups by name match exactly and return the first of that name.
class RootExpr : public dsl::Root, public dsl::Finalizer {
 public:
  RootExpr();
  ~RootExpr() override;
  RootExpr(const RootExpr&) = delete;
  RootExpr& operator=(const RootExpr&) = delete;

  Arena& arena() { return arena_; }
  // The copies the run's derived bodies share (http_body.h).
  SharedBodyCopies& body_copies();

  APIExpr* API;
  ProjectExpr* Project = nullptr;
  std::vector<ServiceExpr*> Services;
  std::vector<ErrorExpr*> Errors;
  std::vector<CustomType*> Schemas;
  std::vector<CustomType*> ResultSchemas;  // every element a ResultSchemaExpr
  MetaExpr Meta;

  std::string ExprName() const override { return "core-root"; }
  // Sets in order: API; schema attributes; result schemas; services; all methods; the HTTP part;
  // its services, sorted so that a parent comes before its children (the order stays); their
  // endpoints.
  void WalkSets(const SetWalker& walker) override;
  // An absent project becomes an empty one.
  void Finalize() override;

  CustomType* Schema(const std::string& name) const;
  CustomType* ResultSchema(const std::string& name) const;
  ServiceExpr* Service(const std::string& name) const;
  ErrorExpr* Error(const std::string& name) const;

 private:
  // Index from name to the first position in a list of user types. It is rebuilt when the list
  // grew; a hit is checked against the element's current name and a miss or a stale hit falls back
  // to a scan. Renames and direct appends stay correct; only an earlier schema renamed to the
  // name of a later one is missed (the later one is answered).
  struct NameIndex {
    size_t indexed = 0;
    std::unordered_map<std::string, size_t> first;
    CustomType* Find(const std::vector<CustomType*>& list, const std::string& name);
  };

  // An API with an empty HTTP part.
  APIExpr* NewAPIExpr();

  Arena arena_;
  std::unique_ptr<SharedBodyCopies> body_copies_;
  mutable NameIndex schema_index_;
  mutable NameIndex result_schema_index_;
};

}  // namespace vantor::dsl::expr
