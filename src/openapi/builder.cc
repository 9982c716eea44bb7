/*
 * Builds the OpenAPI 2.0 document from a finalized model root. NewV2 fills the document-level
 * parts (info, tags, API parameters and error responses), sorts the HTTP services by parent and
 * hands them to a Builder. The Builder walks each generated service, endpoint, route and full
 * path, and turns parameters, headers, bodies and responses into one Operation per path and verb.
 * One Builder shares a SchemaBuilder over the caller's Definitions and a set of issued operation
 * IDs, so repeated IDs get numbered suffixes. EndpointChecks runs the same Builder one endpoint at
 * a time, and SetDefinitions copies the registry into the document last.
 */
#include "openapi/builder.h"

#include <algorithm>
#include <memory>
#include <set>

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_body.h"
#include "dsl/expr/http_path.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/schema.h"

namespace vantor::openapi {
namespace {

namespace expr = dsl::expr;

// Metadata keys under this prefix become vendor extensions; only names that start with "x-" and
// hold no further colon are kept.
const char kExtensionPrefix[] = "swagger:extension:";

bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// An absent key and a key with no values both give null, so callers handle them alike.
const std::string* FirstValue(const expr::MetaExpr& meta, const std::string& key) {
  auto it = meta.entries.find(key);
  if (it == meta.entries.end() || it->second.empty()) return nullptr;
  return &it->second.front();
}

// An attribute without metadata has no extensions.
ExtensionMap AttributeExtensions(const expr::AttributeExpr* attribute) {
  if (!attribute->Meta) return {};
  return ExtensionsFromExprWithPrefix(*attribute->Meta, kExtensionPrefix);
}

// The external documents of a description, when they name a place: the format requires a URL.
std::optional<ExternalDocs> DocsOf(const expr::DocsExpr* docs) {
  if (docs == nullptr || docs->URL.empty()) return std::nullopt;
  return ExternalDocs{docs->Description, docs->URL};
}

// The type and format of a model type that a parameter, an item or a header can carry.
bool SimpleTypeOf(const dsl::DataType* type, std::string& name, std::string& format) {
  if (type == nullptr) return false;
  // Only the sized kinds set `format`; for the others it is left as the caller had it. Int, UInt,
  // UInt32 and UInt64 are plain integers, and Any is written as a string. Arrays, objects, maps
  // and custom types return false, which SetSimpleType turns into an error.
  switch (type->Kind()) {
    case expr::BooleanKind:
      name = "boolean";
      return true;
    case expr::IntKind:
    case expr::UIntKind:
    case expr::UInt32Kind:
    case expr::UInt64Kind:
      name = "integer";
      return true;
    case expr::Int32Kind:
      name = "integer";
      format = "int32";
      return true;
    case expr::Int64Kind:
      name = "integer";
      format = "int64";
      return true;
    case expr::Float32Kind:
      name = "number";
      format = "float";
      return true;
    case expr::Float64Kind:
      name = "number";
      format = "double";
      return true;
    case expr::StringKind:
    case expr::AnyKind:
      name = "string";
      return true;
    case expr::DateTimeKind:
      name = "string";
      format = "date-time";
      return true;
    case expr::BytesKind:
      name = "string";
      format = "byte";
      return true;
    default:
      return false;
  }
}

// Decides whether MinLength and MaxLength become item counts rather than string lengths.
bool IsArrayParam(const expr::AttributeExpr* attribute) {
  return expr::AsArray(attribute->Type) != nullptr;
}

// Copies the model's validation onto a parameter, item or header; an attribute with no validation
// leaves the target untouched.
void InitValidations(const expr::AttributeExpr* attribute, Items& target, bool array_param) {
  const Boxed<expr::ValidationExpr>& v = attribute->Validation;
  if (!v) return;
  if (v->Values) {
    // Each allowed value goes through ToStringMap before it becomes an enum entry.
    Json values = Json::array();
    for (const expr::Value& value : *v->Values) values.push_back(ToStringMap(value));
    target.Enum = std::move(values);
  } else {
    target.Enum = nullptr;
  }
  // This replaces the format that SetSimpleType chose, even with an empty one. An Int32 query
  // parameter with Minimum 1 is therefore written as {"type":"integer","minimum":1.0}, with no
  // int32.
  target.Format = v->Format;
  target.Pattern = v->Pattern;
  if (v->Minimum) {
    target.Minimum = v->Minimum;
    // Model bounds are inclusive, so the exclusive flag is always written as false next to a
    // bound.
    target.ExclusiveMinimum = false;
  }
  if (v->Maximum) {
    target.Maximum = v->Maximum;
    target.ExclusiveMaximum = false;
  }
  // For an array parameter, MinLength 1 becomes minItems 1, as the query array test expects.
  if (v->MinLength) (array_param ? target.MinItems : target.MinLength) = v->MinLength;
  if (v->MaxLength) (array_param ? target.MaxItems : target.MaxLength) = v->MaxLength;
}

// Only used in error messages; "none" stands for an absent type.
std::string TypeNameOf(const expr::AttributeExpr* attribute) {
  return attribute->Type != nullptr ? attribute->Type->Name() : "none";
}

// Holds references to the caller's Definitions and V2, so both must outlive the Builder. Operation
// IDs are remembered for the Builder's whole life, across every service it builds.
class Builder {
 public:
  Builder(Definitions& definitions, V2& doc) : schemas_(definitions), doc_(doc) {}

  void Build(const std::vector<expr::HTTPServiceExpr*>& services, const std::string& base_path) {
    for (expr::HTTPServiceExpr* hs : services) {
      // A service is skipped when either its HTTP metadata or its service metadata turns
      // generation off.
      if (!MustGenerate(hs->Meta) || !MustGenerate(hs->Service->Meta)) continue;
      // Service-level extensions go straight into the paths map, next to the path entries.
      for (auto& [key, value] : ExtensionsFromExprWithPrefix(hs->Service->Meta, kExtensionPrefix)) {
        doc_.Paths[key] = value;
      }
      for (expr::HTTPEndpointExpr* e : hs->HTTPEndpoints) BuildEndpoint(*e, base_path);
    }
  }

  // The operations of the endpoint's routes, unless it or its method is left out.
  void BuildEndpoint(const expr::HTTPEndpointExpr& e, const std::string& base_path) {
    if (!MustGenerate(e.Meta) || !MustGenerate(e.Method->Meta)) return;
    // The route's index is passed on so that the second and later routes of an endpoint get a
    // distinct operation ID.
    for (size_t i = 0; i < e.Routes.size(); ++i) BuildPath(*e.Routes[i], i, base_path);
  }

  // Also used by NewV2 for the API-level parameters, with the base path as `path`.
  std::vector<Parameter> ParamsFromExpr(const expr::MappedAttributeExpr* params,
                                        const std::string& path, const std::string& owner) {
    std::vector<Parameter> out;
    if (params == nullptr) return out;
    const std::vector<std::string> wildcards = expr::ExtractHTTPWildcards(path);
    expr::WalkMappedAttr(params, [&](const std::string& name, const std::string& element,
                                     bool required, expr::AttributeExpr* attribute) {
      // The wildcard test uses the attribute name, while the parameter is written under its HTTP
      // element name. A wildcard is a path parameter and is always required; any other name is a
      // query parameter, required when the mapping or MarksItselfRequired says so.
      const bool in_path = Contains(wildcards, name);
      out.push_back(ParamFor(attribute, element, in_path ? "path" : "query",
                             in_path || required || MarksItselfRequired(name, attribute), owner));
    });
    return out;
  }

  // `prefix` names the owning service, so the same body in two services gives two definitions
  // (OrderListResponseBody, UserListResponseBody).
  Response ResponseSpec(const expr::HTTPResponseExpr& response, const std::string& prefix,
                        const std::string& owner) {
    Response r;
    const expr::AttributeExpr* body = response.Body;
    // An absent or empty body type gives a response with no schema.
    if (body != nullptr && body->Type != nullptr && !expr::IsEmpty(body->Type)) {
      if (auto* ut = dynamic_cast<expr::CustomType*>(body->Type)) {
        // A custom type is referenced through the registry with the "default" view; any other type
        // is described inline.
        r.Schema = std::make_shared<Schema>();
        r.Schema->Ref = schemas_.ResultTypeRefWithPrefix(ut, "default", prefix);
      } else {
        r.Schema = schemas_.AttributeTypeSchemaWithPrefix(body, prefix);
      }
      // The response's extensions are written both on its schema and on the response itself.
      r.Schema->Extensions = ExtensionsFromExprWithPrefix(response.Meta, kExtensionPrefix);
    }
    r.Headers = HeadersFromExpr(response.Headers, owner + " 的响应头");
    // Without a description the status text is used; status 204 gives "No Content response.".
    r.Description = !response.Description.empty()
                        ? response.Description
                        : expr::StatusText(response.StatusCode) + " response.";
    r.Extensions = ExtensionsFromExprWithPrefix(response.Meta, kExtensionPrefix);
    return r;
  }

 private:
  // `owner` names the endpoint (or the API) in messages.
  Parameter ParamFor(const expr::AttributeExpr* attribute, const std::string& name,
                     const std::string& in, bool required, const std::string& owner) {
    Parameter p;
    p.In = in;
    p.Name = name;
    p.Required = required;
    p.Description = attribute->Description;
    p.Default = ToStringMap(attribute->DefaultValue);
    SetSimpleType(attribute, p, in, owner + " 的 " + in + " 参数 " + name);
    p.Extensions = AttributeExtensions(attribute);
    InitValidations(attribute, p, IsArrayParam(attribute));
    return p;
  }

  // Types a parameter, item or header. Arrays of lists are "multi" only where the format allows
  // it (query and form fields); objects, maps and schemas cannot be written there at all.
  void SetSimpleType(const expr::AttributeExpr* attribute, Items& target, const std::string& in,
                     const std::string& what) {
    // Path and header arrays are comma-separated ("csv"). Items pass an empty `in`, so no
    // collection format is set here for them.
    if (const expr::Array* array = expr::AsArray(attribute->Type)) {
      target.Type = "array";
      target.ItemsOf = ItemsFromExpr(array->ElemType, what);
      if (!in.empty())
        target.CollectionFormat = in == "query" || in == "formData" ? "multi" : "csv";
      return;
    }
    // The message names the owner, the place and the parameter, then the type, for example "HTTP服务
    // s 的端点 find 的 query 参数 filter 的类型 …".
    if (!SimpleTypeOf(attribute->Type, target.Type, target.Format)) {
      throw Error(
          what + " 的类型 " + TypeNameOf(attribute) +
          " 不能写进OpenAPI 2.0文档：path、query、header和表单参数只能是简单类型或简单类型的数组");
    }
  }

  std::shared_ptr<Items> ItemsFromExpr(const expr::AttributeExpr* attribute,
                                       const std::string& what) {
    auto items = std::make_shared<Items>();
    // An array without an element type gets string items.
    if (attribute == nullptr) {
      items->Type = "string";
      return items;
    }
    SetSimpleType(attribute, *items, "", what + " 的元素");
    // A nested array inside items is comma-separated.
    if (items->ItemsOf) items->CollectionFormat = "csv";
    InitValidations(attribute, *items, false);
    return items;
  }

  std::vector<Parameter> ParamsFromHeaders(const expr::HTTPEndpointExpr& e,
                                           const std::string& owner) {
    std::vector<Parameter> out;
    if (e.Headers != nullptr) {
      const expr::AttributeExpr* inner = e.Headers->Inner();
      expr::WalkMappedAttr(e.Headers, [&](const std::string& name, const std::string& element, bool,
                                          expr::AttributeExpr* attribute) {
        // A header counts as required when the inner attribute requires it without a default, or
        // when it marks itself required and has no default value.
        const bool required =
            inner->IsRequiredNoDefault(name) ||
            (MarksItselfRequired(name, attribute) && attribute->DefaultValue.IsNull());
        out.push_back(ParamFor(attribute, element, "header", required, owner));
      });
    }
    // A payload attribute tagged "security:username" adds an Authorization header, required
    // exactly when that attribute is required.
    const std::string user = expr::TaggedAttribute(e.Method->Payload, "security:username");
    if (!user.empty()) {
      Parameter p;
      p.Name = "Authorization";
      p.In = "header";
      p.Type = "string";
      p.Required = e.Method->Payload->IsRequired(user);
      p.Description =
          "Basic Auth security using Basic scheme (https://tools.ietf.org/html/rfc7617)";
      out.push_back(std::move(p));
    }
    return out;
  }

  std::map<std::string, Header> HeadersFromExpr(const expr::MappedAttributeExpr* headers,
                                                const std::string& owner) {
    std::map<std::string, Header> out;
    if (headers == nullptr) return out;
    expr::WalkMappedAttr(headers, [&](const std::string&, const std::string& element, bool,
                                      expr::AttributeExpr* attribute) {
      Header h;
      h.Default = ToStringMap(attribute->DefaultValue);
      h.Description = attribute->Description;
      SetSimpleType(attribute, h, "header", owner + " " + element);
      InitValidations(attribute, h, false);
      // Headers are keyed by element name, so a later header with the same element replaces an
      // earlier one.
      out[element] = std::move(h);
    });
    return out;
  }

  // Form fields of a multipart request: the format describes such a body field by field.
  std::vector<Parameter> FormFields(const expr::HTTPEndpointExpr& e, const std::string& owner) {
    std::vector<Parameter> out;
    const expr::Object* fields = expr::AsObject(e.Body->Type);
    // Only a body the model marks multipart is written so, and the reader marks none.
    if (fields == nullptr) {
      // This throws Fault rather than the Error used for untypable parameters.
      throw Fault(owner + " 的multipart请求体 " + TypeNameOf(e.Body) +
                  " 不是对象，无法写成表单参数");
    }
    // For a user type the required list lives on the type's own attribute rather than on the body
    // attribute. In the upload test this makes "file" required and "note" optional.
    const expr::AttributeExpr* holder = e.Body;
    if (auto* ut = dynamic_cast<const expr::CustomType*>(e.Body->Type)) holder = ut->Attribute();
    for (const expr::NamedAttributeExpr& m : *fields) {
      const bool required = holder->IsRequired(m.Name) || MarksItselfRequired(m.Name, m.Attribute);
      out.push_back(ParamFor(m.Attribute, m.Name, "formData", required, owner));
    }
    return out;
  }

  // The first use of an ID keeps it, and later uses become id#2, id#3 and so on. One route under
  // base paths /users and /people gives user#show, then user#show#2.
  std::string UniqueOperationID(const std::string& id) {
    std::string unique = id;
    for (int n = 2; !operation_ids_.insert(unique).second; ++n) {
      unique = id + "#" + std::to_string(n);
    }
    return unique;
  }

  void BuildPath(const expr::RouteExpr& route, size_t route_index, const std::string& base_path) {
    const expr::HTTPEndpointExpr& e = *route.Endpoint;
    const expr::HTTPServiceExpr& hs = *e.Service;
    const expr::MethodExpr& method = *e.Method;
    // The owner text prefixes every error message raised for this endpoint.
    const std::string owner = "HTTP服务 " + hs.Name() + " 的端点 " + method.Name;

    std::vector<std::string> tags;
    // Tags come from swagger:tag keys on the service and then on the endpoint. Without any, the
    // service name is the only tag.
    for (const expr::MetaExpr* meta : {&hs.Meta, &e.Meta}) {
      for (const Tag& t : TagsFromExpr(*meta)) tags.push_back(t.Name);
    }
    if (tags.empty()) tags.push_back(hs.Name());

    // One operation is built for each full path the route yields, for example once per service
    // base path.
    for (const std::string& full : route.FullPaths()) {
      Operation op;
      // Parameters are written in a fixed order: mapped parameters, then headers, then the body or
      // form fields.
      op.Parameters = ParamsFromExpr(e.Params, full, owner);
      for (Parameter& p : ParamsFromHeaders(e, owner)) op.Parameters.push_back(std::move(p));
      for (const expr::HTTPResponseExpr* r : e.Responses) {
        // Responses are keyed by status code. Errors are written after the success responses, so
        // an error sharing a status replaces the success entry.
        op.Responses[std::to_string(r->StatusCode)] = ResponseSpec(*r, hs.Name(), owner);
        if (!r->ContentType.empty() && !Contains(op.Produces, r->ContentType)) {
          op.Produces.push_back(r->ContentType);
        }
      }
      for (const expr::HTTPErrorExpr* he : e.HTTPErrors) {
        op.Responses[std::to_string(he->Response->StatusCode)] =
            ResponseSpec(*he->Response, hs.Name(), owner);
      }
      if (e.MultipartRequest) op.Consumes = {"multipart/form-data"};
      // An empty body type adds no body parameter.
      if (e.Body != nullptr && !expr::IsEmpty(e.Body->Type)) {
        if (e.MultipartRequest) {
          for (Parameter& p : FormFields(e, owner)) op.Parameters.push_back(std::move(p));
        } else {
          Parameter body;
          // The body parameter is named after the body type (CreateRequestBody in the tests). Its
          // schema is prefixed with the Go-style service name, which gives UserCreateRequestBody.
          body.Name = e.Body->Type != nullptr ? e.Body->Type->Name() : "body";
          body.In = "body";
          body.Description = e.Body->Description;
          body.Required = true;
          body.Schema = schemas_.AttributeTypeSchemaWithPrefix(
              e.Body, codegen::golang::Goify(hs.Name(), true));
          op.Parameters.push_back(std::move(body));
        }
      }
      std::string id = hs.Name() + "#" + method.Name;
      // The second route of user#show becomes user#show#1. UniqueOperationID then settles any
      // clash that remains.
      if (route_index > 0) id += "#" + std::to_string(route_index);
      op.Tags = tags;
      op.Summary = method.Description;
      op.Description = method.Description;
      op.ExternalDocs = DocsOf(method.Docs);
      op.OperationID = UniqueOperationID(id);
      op.Schemes = {"http"};
      op.Extensions = ExtensionsFromExprWithPrefix(method.Meta, kExtensionPrefix);

      Path& path = PathAt(PathKey(full, base_path));
      // TRACE and CONNECT get no slot, so their path stays in the document with no operation (an
      // empty {} entry).
      std::optional<Operation>* slot = Slot(path, route.Method);
      if (slot != nullptr) *slot = std::move(op);
      // Path extensions come from the endpoint's metadata and are reset by each endpoint that
      // writes to this path.
      path.Extensions = ExtensionsFromExprWithPrefix(e.Meta, kExtensionPrefix);
    }
  }

  // "{*rest}" matches the rest of a path; the format writes every parameter as "{rest}".
  static std::string TemplatePath(std::string path) {
    // The star after "{" is erased and the search resumes at the same spot, which now holds "{"
    // followed by a name. "/files/{*rest}" becomes "/files/{rest}".
    for (size_t at = path.find("{*"); at != std::string::npos; at = path.find("{*", at)) {
      path.erase(at + 1, 1);
    }
    return path;
  }

  static std::string PathKey(const std::string& full, const std::string& base_path) {
    // An empty full path is keyed "/".
    std::string key = TemplatePath(full.empty() ? "/" : full);
    const std::string base = TemplatePath(base_path);
    if (base.empty() || base == "/") return key;
    if (key == base) return "/";
    // The base is stripped only at a segment boundary. With base "/api", "/api/users" becomes
    // "/users", "/api" becomes "/" and "/apiv2" stays as it is.
    if (key.rfind(base + "/", 0) == 0) return key.substr(base.size());
    return key;
  }

  Path& PathAt(const std::string& key) {
    PathEntry& entry = doc_.Paths[key];
    // An entry at this key that is not a Path, such as a service extension value, is replaced by
    // an empty Path.
    if (!std::holds_alternative<Path>(entry)) entry = Path{};
    return std::get<Path>(entry);
  }

  static std::optional<Operation>* Slot(Path& path, const std::string& method) {
    if (method == "GET") return &path.Get;
    if (method == "PUT") return &path.Put;
    if (method == "POST") return &path.Post;
    if (method == "DELETE") return &path.Delete;
    if (method == "OPTIONS") return &path.Options;
    if (method == "HEAD") return &path.Head;
    if (method == "PATCH") return &path.Patch;
    return nullptr;  // TRACE and CONNECT have no place in the format
  }

  // Builds and registers schemas in the caller's Definitions.
  SchemaBuilder schemas_;
  V2& doc_;
  // Every operation ID issued so far, shared by all services and endpoints this Builder builds.
  std::set<std::string> operation_ids_;
};

// Looks at generated services and endpoints only. When any of their routes is absolute, BasePath
// gives none, so every path is written in full.
bool HasAbsoluteRoutes(const expr::RootExpr& root) {
  for (const expr::HTTPServiceExpr* hs : root.API->HTTP->Services) {
    if (!MustGenerate(hs->Meta) || !MustGenerate(hs->Service->Meta)) continue;
    for (const expr::HTTPEndpointExpr* e : hs->HTTPEndpoints) {
      if (!MustGenerate(e->Meta)) continue;
      for (const expr::RouteExpr* r : e->Routes) {
        if (r->IsAbsolute()) return true;
      }
    }
  }
  return false;
}

}  // namespace

// Only the first value counts; an absent key or any other value keeps generation on.
bool MustGenerate(const expr::MetaExpr& meta) {
  const std::string* v = FirstValue(meta, "swagger:generate");
  return v == nullptr || *v != "false";
}

ExtensionMap ExtensionsFromExprWithPrefix(const expr::MetaExpr& meta, std::string prefix) {
  // The prefix is normalized to end in ":", so "a" and "a:" select the same keys.
  if (prefix.empty() || prefix.back() != ':') prefix += ':';
  ExtensionMap out;
  for (const auto& [key, values] : meta.entries) {
    if (key.rfind(prefix, 0) != 0 || values.empty()) continue;
    const std::string name = key.substr(prefix.size());
    // "x-a:b" is dropped because of the colon, and "y-ignored" because it lacks "x-".
    if (name.find(':') != std::string::npos || name.rfind("x-", 0) != 0) continue;
    // Only the first value is parsed, without exceptions. Text that is not JSON stays a string
    // ("not json"), while "\"logo.png\"" decodes to logo.png.
    Json decoded = Json::parse(values.front(), nullptr, /*allow_exceptions=*/false);
    out[name] = decoded.is_discarded() ? Json(values.front()) : SortKeys(decoded);
  }
  return out;
}

std::vector<Tag> TagsFromExpr(const expr::MetaExpr& meta) {
  std::vector<Tag> tags;
  for (const auto& [key, values] : meta.entries) {
    const size_t first = key.find(':');
    const size_t second = first == std::string::npos ? first : key.find(':', first + 1);
    // Only keys of exactly three colon-separated parts are tags. "swagger:tag:users:desc" is
    // skipped here and read below as that tag's description.
    if (second == std::string::npos || key.find(':', second + 1) != std::string::npos) continue;
    if (key.compare(0, first, "swagger") != 0 ||
        key.compare(first + 1, second - first - 1, "tag")) {
      continue;
    }
    Tag tag;
    tag.Name = key.substr(second + 1);
    if (const std::string* d = FirstValue(meta, key + ":desc")) tag.Description = *d;
    const std::string* url = FirstValue(meta, key + ":url");
    const std::string* url_desc = FirstValue(meta, key + ":url:desc");
    // The format requires a URL for external documents.
    if (url != nullptr && !url->empty()) {
      tag.ExternalDocs = ExternalDocs{url_desc ? *url_desc : "", *url};
    }
    // A tag's own extensions live under "swagger:tag:NAME:extension:".
    tag.Extensions = ExtensionsFromExprWithPrefix(meta, key + ":extension:");
    tags.push_back(std::move(tag));
  }
  return tags;
}

namespace {

// The base path of the document: none when a route is absolute.
std::string BasePath(const expr::RootExpr& root) {
  return HasAbsoluteRoutes(root) ? "" : root.API->HTTP->Path;
}

}  // namespace

run::ModelChecks EndpointChecks(const expr::RootExpr& root) {
  run::ModelChecks checks;
  // A root without an API or HTTP part has nothing to check.
  if (root.API == nullptr || root.API->HTTP == nullptr) return checks;
  // One document for all, as NewV2 builds it: the response bodies it names are named once.
  struct Document {
    // definitions and doc are declared before builder, so they exist when the builder binds its
    // references to them.
    Definitions definitions;
    V2 doc;
    Builder builder{definitions, doc};
    std::string base_path;
  };
  // Every check's lambda shares this document, so it lives while any check does. Building endpoint
  // by endpoint keeps body names and operation IDs as NewV2 would give them.
  auto document = std::make_shared<Document>();
  document->base_path = BasePath(root);
  std::vector<expr::HTTPServiceExpr*> services = root.API->HTTP->Services;
  // Sorted the same way as in NewV2, so the checks build in the same order.
  expr::SortHTTPServicesByParent(services);
  for (const expr::HTTPServiceExpr* hs : services) {
    if (!MustGenerate(hs->Meta) || !MustGenerate(hs->Service->Meta)) continue;
    for (const expr::HTTPEndpointExpr* e : hs->HTTPEndpoints) {
      checks.push_back(
          {e, [document, e] { document->builder.BuildEndpoint(*e, document->base_path); }});
    }
  }
  return checks;
}

std::optional<V2> NewV2(expr::RootExpr* root, Definitions& definitions) {
  // A null root gives no document.
  if (root == nullptr) return std::nullopt;
  const expr::HTTPExpr& http = *root->API->HTTP;
  V2 doc;
  Builder builder(definitions, doc);

  doc.Tags = TagsFromExpr(root->API->Meta);
  const std::string base_path = BasePath(*root);
  // API parameters are matched against the base path's wildcards and keyed by their written name.
  for (Parameter& p : builder.ParamsFromExpr(http.Params, base_path, "API")) {
    doc.Parameters[p.Name] = std::move(p);
  }
  doc.Swagger = "2.0";
  Info info;
  if (const expr::ProjectExpr* project = root->Project) {
    info.Title = project->Title;
    info.Description = project->Description;
    info.Version = project->Version;
    if (project->Contact) {
      info.Contact =
          Contact{project->Contact->Name, project->Contact->Email, project->Contact->Home};
    }
    // The format requires a licence to have a name.
    if (project->License && !project->License->Name.empty()) {
      info.License = License{project->License->Name, project->License->URL};
    }
    doc.ExternalDocs = DocsOf(project->Docs);
  }
  info.Extensions = ExtensionsFromExprWithPrefix(root->API->Meta, kExtensionPrefix);
  doc.Info = std::move(info);
  doc.BasePath = base_path;
  doc.Consumes = http.Consumes;
  doc.Produces = http.Produces;

  // API-level errors become shared responses keyed by error name. They use no schema prefix.
  for (const expr::HTTPErrorExpr* e : http.Errors) {
    doc.Responses[e->Name] = builder.ResponseSpec(*e->Response, "", "API 的错误 " + e->Name);
  }
  std::vector<expr::HTTPServiceExpr*> services = http.Services;
  expr::SortHTTPServicesByParent(services);
  builder.Build(services, base_path);

  // Definitions are copied only after every schema has been registered by the build above.
  SetDefinitions(doc, definitions);
  return doc;
}

void SetDefinitions(V2& doc, const Definitions& definitions) {
  // The document's definitions are rebuilt from scratch. Media and links are removed only from the
  // copies, so the registry keeps them.
  doc.Definitions.clear();
  for (const auto& [name, schema] : definitions.All()) {
    auto copy = std::make_shared<Schema>(*schema);
    copy->Media.reset();
    copy->Links.clear();
    doc.Definitions[name] = std::move(copy);
  }
}

}  // namespace vantor::openapi
