#pragma once
// Responses and HTTP errors of endpoints, services and the API.
#include <string>
#include <utility>

#include "base/arena.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/http_mapped.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::expr {

class HTTPEndpointExpr;

class HTTPResponseExpr : public dsl::Expression, public dsl::Preparer {
 public:
  explicit HTTPResponseExpr(Arena* arena) : arena_(arena) {}

  int StatusCode = 0;
  std::string Description;
  MappedAttributeExpr* Headers = nullptr;  // never null after Prepare
  AttributeExpr* Body = nullptr;           // set by the finalize pass
  std::string ContentType;
  std::pair<std::string, std::string> Tag;
  dsl::Expression* Parent = nullptr;  // endpoint, HTTP service or root
  MetaExpr Meta;

  std::string ExprName() const override;
  // Absent headers become an empty mapped attribute.
  void Prepare() override;
  // Belongs to endpoint from now on; marks the body members that attribute (the method result or
  // an error) requires and types the headers from it.
  void Finalize(HTTPEndpointExpr* endpoint, AttributeExpr* attribute);
  // A copy with a copied body and headers; Tag is not carried over.
  HTTPResponseExpr* Dup() const;

 private:
  Arena* arena_;
};

// An error answered with a response. Error is resolved by Name in the finalize pass.
class HTTPErrorExpr : public dsl::Expression {
 public:
  HTTPErrorExpr(std::string name, HTTPResponseExpr* response)
      : Name(std::move(name)), Response(response) {}

  ErrorExpr* Error = nullptr;
  std::string Name;
  HTTPResponseExpr* Response;

  std::string ExprName() const override { return "HTTP error " + Name; }
  HTTPErrorExpr* Dup(Arena& arena) const;
  // Resolves the error from the response's parent, finalizes the response and derives its body.
  // An error name that resolves to nothing is a Fault (the reader declares no HTTP errors).
  void Finalize(HTTPEndpointExpr* endpoint);
};

}  // namespace vantor::dsl::expr
