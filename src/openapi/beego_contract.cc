/*
 * Reshapes a Swagger 2 document into the contract a beego-based Go service keeps. ToBeegoContract
 * sets JSON as the document-wide media type and hands each operation to Rewrite. Rewrite finds the
 * described endpoint by operation ID, replaces the responses with one 200 envelope whose data
 * comes from DataOf, and rebuilds body parameters with BodyOf. All schemas come from one
 * SchemaBuilder over definitions. SetDefinitions runs only after every operation is rewritten, and
 * the copied definitions are then marked nullable where Go may write null.
 */
#include "openapi/beego_contract.h"

#include <set>

#include "base/arena.h"
#include "codegen/naming.h"
#include "dsl/expr/http.h"
#include "go_service/input_fields.h"
#include "openapi/builder.h"

namespace vantor::openapi {
namespace {

namespace expr = dsl::expr;

SchemaPtr TypedSchema(const std::string& type, const std::string& format = "") {
  auto s = std::make_shared<Schema>();
  s->Type = type;
  s->Format = format;
  return s;
}

// The envelope every answer of the service is: data is what a successful call returns.
SchemaPtr Envelope(SchemaPtr data) {
  auto envelope = TypedSchema("object");
  auto code = TypedSchema("integer");
  code->Description = "0 on success, the error's code otherwise";
  envelope->Properties["code"] = code;
  envelope->Properties["msg"] = TypedSchema("string");
  if (data == nullptr) {
    // A method without data answers "data": null; an empty schema admits it.
    data = std::make_shared<Schema>();
    data->Description = "null";
  }
  envelope->Properties["data"] = data;
  envelope->Required = {"code", "msg"};
  return envelope;
}

// What a method of the HTTP service answers as data on success, as the Go service writes it.
SchemaPtr DataOf(const expr::MethodExpr& method, const expr::HTTPServiceExpr& hs,
                 const expr::RootExpr& root, SchemaBuilder& schemas) {
  const expr::ServiceExpr* service = hs.Service;
  // Any missing link (no service, or no schema named as the service) means no data schema, and
  // Envelope then admits null.
  if (service == nullptr) return nullptr;
  auto* entity = dynamic_cast<expr::SchemaExpr*>(root.Schema(service->Name));
  if (entity == nullptr) return nullptr;
  const std::string upper = codegen::CamelCase(service->Name, true);
  const std::string& name = method.Name;
  // Only the four CRUD names built from the service name answer the entity itself; for a service
  // "order" whose CamelCase form is "Order", createOrder qualifies.
  if (name == "create" + upper || name == "update" + upper || name == "remove" + upper ||
      name == "get" + upper) {
    return schemas.TypeSchema(entity);
  }
  if (name == "list" + upper) {
    auto list = TypedSchema("object");
    list->Properties["count"] = TypedSchema("integer", "int64");
    auto items = TypedSchema("array");
    items->Items = schemas.TypeSchema(entity);
    // The list member is the service name plus "s": service "order" gives {"count", "orders"}.
    list->Properties[service->Name + "s"] = items;
    return list;
  }
  return nullptr;
}

// The body the controller decodes: the method's input struct, without the members the path and
// the query string give.
SchemaPtr BodyOf(const expr::MethodExpr& method, const expr::HTTPEndpointExpr& endpoint,
                 const std::string& prefix, SchemaBuilder& schemas) {
  // Input fields are compared by name, so a body member sharing a name with any path or query
  // parameter is dropped.
  std::set<std::string> from_url;
  for (const expr::MappedAttributeExpr* params : {endpoint.PathParams(), endpoint.QueryParams()}) {
    if (const expr::Object* members = params ? params->Members() : nullptr) {
      for (const expr::NamedAttributeExpr& m : *members) from_url.insert(m.Name);
    }
  }
  // fields lives in this arena and dies with it at return; only the schemas built from it leave
  // the function.
  Arena arena;
  const expr::Object* fields = go_service::InputFields(method, arena);
  auto body = TypedSchema("object");
  for (const expr::NamedAttributeExpr& m : *fields) {
    if (from_url.count(m.Name)) continue;
    body->Properties[m.Name] = schemas.AttributeTypeSchemaWithPrefix(m.Attribute, prefix);
  }
  return body;
}

const expr::HTTPEndpointExpr* FindEndpoint(const expr::RootExpr& root, const std::string& id,
                                           const expr::HTTPServiceExpr** service) {
  // The operation ID reads service#method, and anything after a second '#' is ignored:
  // "user#getUser#v2" looks up method getUser in service user.
  const size_t hash = id.find('#');
  if (hash == std::string::npos || !root.API || !root.API->HTTP) return nullptr;
  const std::string service_name = id.substr(0, hash);
  const std::string rest = id.substr(hash + 1);
  const std::string method_name = rest.substr(0, rest.find('#'));
  for (const expr::HTTPServiceExpr* hs : root.API->HTTP->Services) {
    if (hs->Name() != service_name) continue;
    for (const expr::HTTPEndpointExpr* e : hs->HTTPEndpoints) {
      // The first endpoint with that method name wins; *service is written only on a match.
      if (e->Method != nullptr && e->Method->Name == method_name) {
        *service = hs;
        return e;
      }
    }
  }
  return nullptr;
}

void Rewrite(Operation& op, const expr::RootExpr& root, SchemaBuilder& schemas) {
  // Cleared so each operation falls back to the document-wide JSON media types.
  op.Consumes.clear();
  op.Produces.clear();
  const expr::HTTPServiceExpr* hs = nullptr;
  const expr::HTTPEndpointExpr* endpoint = FindEndpoint(root, op.OperationID, &hs);
  SchemaPtr data;
  if (endpoint != nullptr) {
    const expr::MethodExpr& method = *endpoint->Method;
    data = DataOf(method, *hs, root, schemas);
    const std::string prefix = codegen::CamelCase(hs->Name(), true);
    for (Parameter& p : op.Parameters) {
      if (p.In == "body") p.Schema = BodyOf(method, *endpoint, prefix, schemas);
    }
  }
  Response ok;
  ok.Description =
      "The envelope: code 0 and the data on success, the error's code and message "
      "otherwise.";
  ok.Schema = Envelope(data);
  // Every earlier response, error codes included, is replaced by the single 200 envelope.
  op.Responses.clear();
  op.Responses["200"] = std::move(ok);
}

// Go writes a nil slice, map or pointer as null: every list, object or reference member of the
// data the service answers may be null. Schemas are copied on the way (the run's definitions
// share them with the description's own document).
void MarkNullable(Schema& schema) {
  for (auto& [name, property] : schema.Properties) {
    property = std::make_shared<Schema>(*property);
    // Scalars stay as they are; the whole subtree is still walked, so nested lists and objects are
    // marked too.
    if (property->Type == "array" || property->Type == "object" || !property->Ref.empty()) {
      property->Extensions["x-nullable"] = true;
    }
    MarkNullable(*property);
  }
  if (schema.Items) {
    schema.Items = std::make_shared<Schema>(*schema.Items);
    MarkNullable(*schema.Items);
  }
}

}  // namespace

void ToBeegoContract(V2& doc, expr::RootExpr& root, Definitions& definitions) {
  SchemaBuilder schemas(definitions);
  doc.Consumes = {"application/json"};
  doc.Produces = {"application/json"};
  doc.Responses.clear();
  for (auto& [key, entry] : doc.Paths) {
    auto* path = std::get_if<Path>(&entry);
    if (path == nullptr) continue;
    for (std::optional<Operation>* slot : {&path->Get, &path->Put, &path->Post, &path->Delete,
                                           &path->Options, &path->Head, &path->Patch}) {
      if (*slot) Rewrite(**slot, root, schemas);
    }
  }
  SetDefinitions(doc, definitions);
  for (auto& [name, schema] : doc.Definitions) {
    // The top-level definition is copied too, but only its members get x-nullable, never the
    // definition itself.
    schema = std::make_shared<Schema>(*schema);
    MarkNullable(*schema);
  }
}

}  // namespace vantor::openapi
