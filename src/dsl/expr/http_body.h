#pragma once
// Request and response bodies derived from payloads and results, and the names of their types.
// Derived bodies are copies: the schemas declared in the description folder keep their names.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/arena.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/dup.h"
#include "dsl/expr/http_mapped.h"

namespace vantor::dsl::expr {

class HTTPEndpointExpr;
class HTTPResponseExpr;
class HTTPErrorExpr;
class RootExpr;

// Derived bodies copy the schemas their payload or result reaches and name each copy with a
// suffix ("userResponseBody"). Every body of a run that reaches a schema would get a copy of the
// same structure and name, so a run makes these copies once per schema and suffix and its bodies
// share them: a chain of nested schemas is not copied again for every endpoint. The root owns
// them (RootExpr::body_copies).
struct SharedBodyCopies {
  struct Suffixed {
    explicit Suffixed(Arena& arena) : ctx(arena) {}
    CopyContext ctx;              // its user type copies are the shared ones
    std::set<std::string> named;  // names given to them so far
  };
  std::optional<bool> usable;  // whether the declared schemas allow sharing; decided once
  std::map<std::string, std::unique_ptr<Suffixed>> by_suffix;
};

// Types the members of mapped from attribute: the member of the same name of an object, else the
// whole attribute; marks the required ones.
void InitAttr(MappedAttributeExpr* mapped, AttributeExpr* attribute);

AttributeExpr* HTTPRequestBody(HTTPEndpointExpr* endpoint);
AttributeExpr* HTTPResponseBody(HTTPEndpointExpr* endpoint, HTTPResponseExpr* response);
AttributeExpr* HTTPErrorResponseBody(HTTPEndpointExpr* endpoint, HTTPErrorExpr* error);
AttributeExpr* BuildHTTPResponseBody(RootExpr& root, const std::string& name,
                                     AttributeExpr* attribute, HTTPResponseExpr* response);

// Type names from parts: snake case stays snake case ("a_b", "Response" gives "a_b_response"),
// anything else is joined in camel case with the first letter of every word upper-cased.
std::string Concat(const std::vector<std::string>& names);
// Names a user type (its nested user types get the suffix); suffixes the user types inside an
// array, object or map.
void RenameType(AttributeExpr* attribute, const std::string& name, const std::string& suffix);
// Appends suffix to the name of every user type reachable from type, each once. The empty schema
// is never renamed.
void AppendSuffix(DataType* type, const std::string& suffix);

// Removes the member from the mapped attribute, its required entry and its key in map examples.
void RemoveAttribute(MappedAttributeExpr* mapped, const std::string& name);
// RemoveAttribute of every member of other.
void RemoveAttributes(MappedAttributeExpr* mapped, const MappedAttributeExpr* other);

// The standard reason phrase of an HTTP status code ("Not Found"), "" when unknown.
std::string StatusText(int code);

}  // namespace vantor::dsl::expr
