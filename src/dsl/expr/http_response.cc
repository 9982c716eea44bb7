/*
 * Finalizes HTTP responses and errors against their endpoint, and copies them. A response takes
 * required members and metadata for its body from the attribute it is finalized with. An error
 * first resolves its named error through the response's parent, then finalizes its response with
 * that error's attribute and supplies a default body and content type.
 */
#include "dsl/expr/http_response.h"

#include "base/error.h"
#include "dsl/expr/dup.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_body.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {

std::string HTTPResponseExpr::ExprName() const {
  return Parent ? "HTTP response of " + Parent->ExprName() : "HTTP response";
}

void HTTPResponseExpr::Prepare() {
  if (Headers == nullptr) Headers = NewEmptyMappedAttributeExpr(*arena_);
}

void HTTPResponseExpr::Finalize(HTTPEndpointExpr* endpoint, AttributeExpr* attribute) {
  Parent = endpoint;
  if (Body != nullptr && attribute != nullptr) {
    DataType* type = attribute->Type;
    if (Object* members = AsObject(Body->Type)) {
      std::vector<std::string> required;  // added at once: one by one scans the list each time
      for (const auto& m : *members) {
        // Body member names may still read "key:element"; only the key part is looked up.
        std::string name = m.Name.substr(0, m.Name.find(':'));
        // An object attribute decides member by member; any other non-Empty type makes every body
        // member required, and Empty makes none.
        if (IsObject(type) ? attribute->IsRequired(name) : type != Empty()) {
          required.push_back(std::move(name));
        }
      }
      if (!required.empty()) {
        if (!Body->Validation) Body->Validation.emplace();
        Body->Validation->AddRequired(required);
      }
    }
    // Body metadata that is already set is kept.
    if (!Body->Meta) Body->Meta = attribute->Meta;
  }
  InitAttr(Headers, attribute);
}

HTTPResponseExpr* HTTPResponseExpr::Dup() const {
  auto* copy = arena_->New<HTTPResponseExpr>(arena_);
  copy->StatusCode = StatusCode;
  copy->Description = Description;
  copy->ContentType = ContentType;
  // Parent is shared, not copied; the body and headers are deep copies, and null headers stay
  // null.
  copy->Parent = Parent;
  copy->Meta = Meta;
  if (Body != nullptr) copy->Body = DupAtt(*arena_, Body);
  copy->Headers = DupMappedAtt(*arena_, Headers);
  return copy;
}

HTTPErrorExpr* HTTPErrorExpr::Dup(Arena& arena) const {
  auto* copy = arena.New<HTTPErrorExpr>(Name, Response->Dup());
  copy->Error = Error;
  return copy;
}

void HTTPErrorExpr::Finalize(HTTPEndpointExpr* endpoint) {
  dsl::Expression* parent = Response->Parent;
  ErrorExpr* found = nullptr;
  if (auto service = dynamic_cast<HTTPServiceExpr*>(parent)) {
    found = service->Error(Name);
  } else if (auto owner = dynamic_cast<HTTPEndpointExpr*>(parent)) {
    found = owner->Method ? owner->Method->Error(Name) : nullptr;
  } else if (auto root = dynamic_cast<RootExpr*>(parent)) {
    found = root->Error(Name);
  }
  // A lookup miss keeps any Error already set, so an error duplicated with its Error still
  // finalizes.
  if (found != nullptr) Error = found;
  if (Error == nullptr) throw Fault(ExprName() + " of " + endpoint->ExprName() + " names no error");
  Response->Finalize(endpoint, Error->Attribute());
  // Without an explicit body, a default error body is built for the endpoint.
  if (Response->Body == nullptr) Response->Body = HTTPErrorResponseBody(endpoint, this);
  if (auto result = dynamic_cast<ResultSchemaExpr*>(Response->Body->Type)) {
    // A result schema body supplies its identifier as the content type, but only when none was
    // set.
    if (Response->ContentType.empty()) Response->ContentType = result->Identifier;
  }
}

}  // namespace vantor::dsl::expr
