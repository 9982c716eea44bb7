#pragma once
// Request and response bodies derived from payloads and results, and the names of their types.
// Derived bodies are copies: the schemas declared in the description folder keep their names.
#include <string>
#include <vector>

#include "dsl/engine/arena.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/http_mapped.h"

namespace vantor::dsl::expr {

class HTTPEndpointExpr;
class HTTPResponseExpr;
class HTTPErrorExpr;

// Types the members of mapped from attribute: the member of the same name of an object, else the
// whole attribute; marks the required ones.
void InitAttr(MappedAttributeExpr* mapped, AttributeExpr* attribute);

AttributeExpr* HTTPRequestBody(HTTPEndpointExpr* endpoint);
AttributeExpr* HTTPResponseBody(HTTPEndpointExpr* endpoint, HTTPResponseExpr* response);
AttributeExpr* HTTPErrorResponseBody(HTTPEndpointExpr* endpoint, HTTPErrorExpr* error);
AttributeExpr* BuildHTTPResponseBody(Arena& arena, const std::string& name,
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
