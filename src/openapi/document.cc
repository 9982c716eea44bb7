/*
 * Turns the OpenAPI 2.0 records into ordered JSON trees, with one writer per record. Each writer
 * adds its keys in a fixed order and uses the AddIf overloads to skip unset ones. ToJson(V2) is
 * the entry point: it walks info, paths, operations, parameters and responses, and hands schemas
 * to the schema writer. Any record that has extensions is finished through WithExtensions, which
 * sorts it. Maps arrive as std::map, so their keys come out sorted.
 */
#include "openapi/document.h"

namespace vantor::openapi {
namespace {

// Empty text counts as unset, so this overload never writes a field as an empty string.
void AddIf(Json& out, const char* key, const std::string& value) {
  if (!value.empty()) out[key] = value;
}
// False is the default, so only true is written; no record gets an explicit false through this
// overload.
void AddIf(Json& out, const char* key, bool value) {
  if (value) out[key] = true;
}
template <typename T>
void AddIf(Json& out, const char* key, const std::optional<T>& value) {
  // A set optional is written even when it is zero, so a minimum of 0 still appears.
  if (value) out[key] = *value;
}
// An empty list is left out rather than written as [].
void AddIf(Json& out, const char* key, const std::vector<std::string>& value) {
  if (!value.empty()) out[key] = value;
}

Json DocsJson(const ExternalDocs& docs) {
  Json out = Json::object();
  AddIf(out, "description", docs.Description);
  // The URL is written even when it is empty, unlike the description.
  out["url"] = docs.URL;
  return out;
}

// Keys of items, headers and parameters from "items" on.
void AddItemsTail(Json& out, const Items& items);

// ItemsJson and AddItemsTail call each other, which is why the tail is declared ahead. A nested
// "items" value recurses one level per nesting, so an array of arrays of strings gives items
// within items.
Json ItemsJson(const Items& items) {
  Json out = Json::object();
  AddIf(out, "type", items.Type);
  AddIf(out, "format", items.Format);
  AddItemsTail(out, items);
  return out;
}

// Items, Header and Parameter all share this tail through their common Items base, so each writes
// the same tail keys in the same order after its own leading keys.
void AddItemsTail(Json& out, const Items& items) {
  if (items.ItemsOf) out["items"] = ItemsJson(*items.ItemsOf);
  AddIf(out, "collectionFormat", items.CollectionFormat);
  // A null Default means none; any other JSON value is written, including false and 0.
  if (!items.Default.is_null()) out["default"] = items.Default;
  AddIf(out, "maximum", items.Maximum);
  AddIf(out, "exclusiveMaximum", items.ExclusiveMaximum);
  AddIf(out, "minimum", items.Minimum);
  AddIf(out, "exclusiveMinimum", items.ExclusiveMinimum);
  AddIf(out, "maxLength", items.MaxLength);
  AddIf(out, "minLength", items.MinLength);
  AddIf(out, "pattern", items.Pattern);
  AddIf(out, "maxItems", items.MaxItems);
  AddIf(out, "minItems", items.MinItems);
  AddIf(out, "uniqueItems", items.UniqueItems);
  // Enum is written only as a non-empty array; null or any other value leaves it out.
  if (items.Enum.is_array() && !items.Enum.empty()) out["enum"] = items.Enum;
  // Zero stands for no multipleOf, so a multiple of 0 is never written.
  if (items.MultipleOf != 0) out["multipleOf"] = items.MultipleOf;
}

Json HeaderJson(const Header& header) {
  Json out = Json::object();
  // Description comes before type and format here, unlike in ItemsJson; the shared tail follows.
  AddIf(out, "description", header.Description);
  AddIf(out, "type", header.Type);
  AddIf(out, "format", header.Format);
  AddItemsTail(out, header);
  return out;
}

Json TagJson(const Tag& tag) {
  Json out = Json::object();
  AddIf(out, "name", tag.Name);
  AddIf(out, "description", tag.Description);
  if (tag.ExternalDocs) out["externalDocs"] = DocsJson(*tag.ExternalDocs);
  return WithExtensions(std::move(out), tag.Extensions);
}

// Title and version are always written, even when empty. Contact and license are left out when
// every field in them is empty, for example a Contact holding only blank strings.
Json InfoJson(const Info& info) {
  Json out = Json::object();
  out["title"] = info.Title;
  AddIf(out, "description", info.Description);
  AddIf(out, "termsOfService", info.TermsOfService);
  if (info.Contact) {
    Json contact = Json::object();
    AddIf(contact, "name", info.Contact->Name);
    AddIf(contact, "email", info.Contact->Email);
    AddIf(contact, "url", info.Contact->URL);
    if (!contact.empty()) out["contact"] = std::move(contact);
  }
  if (info.License) {
    Json license = Json::object();
    AddIf(license, "name", info.License->Name);
    AddIf(license, "url", info.License->URL);
    if (!license.empty()) out["license"] = std::move(license);
  }
  out["version"] = info.Version;
  return WithExtensions(std::move(out), info.Extensions);
}

Json ParameterList(const std::vector<Parameter>& parameters) {
  Json out = Json::array();
  for (const Parameter& p : parameters) out.push_back(ToJson(p));
  return out;
}

Json PathJson(const Path& path) {
  Json out = Json::object();
  AddIf(out, "$ref", path.Ref);
  // The seven operation slots are visited in this fixed order, so a path's methods always come out
  // as get, put, post, delete, options, head, patch, whatever order the description used.
  const std::pair<const char*, const std::optional<Operation>*> slots[] = {
      {"get", &path.Get},       {"put", &path.Put},         {"post", &path.Post},
      {"delete", &path.Delete}, {"options", &path.Options}, {"head", &path.Head},
      {"patch", &path.Patch}};
  for (const auto& [key, op] : slots) {
    if (*op) out[key] = ToJson(**op);
  }
  if (!path.Parameters.empty()) out["parameters"] = ParameterList(path.Parameters);
  return WithExtensions(std::move(out), path.Extensions);
}

Json SecurityJson(const SecurityDefinition& s) {
  Json out = Json::object();
  // Type is always written. Every other field is written only when set, and scopes follow their
  // map's sorted order.
  out["type"] = s.Type;
  AddIf(out, "description", s.Description);
  AddIf(out, "name", s.Name);
  AddIf(out, "in", s.In);
  AddIf(out, "flow", s.Flow);
  AddIf(out, "authorizationUrl", s.AuthorizationURL);
  AddIf(out, "tokenUrl", s.TokenURL);
  if (!s.Scopes.empty()) {
    Json scopes = Json::object();
    for (const auto& [k, v] : s.Scopes) scopes[k] = v;
    out["scopes"] = std::move(scopes);
  }
  return WithExtensions(std::move(out), s.Extensions);
}

// Leaves the key out entirely when the map is empty. Otherwise each value goes through to_json
// under its key, in sorted key order because the map is a std::map.
template <typename T, typename F>
void AddMap(Json& out, const char* key, const std::map<std::string, T>& map, F to_json) {
  if (map.empty()) return;
  Json m = Json::object();
  for (const auto& [k, v] : map) m[k] = to_json(v);
  out[key] = std::move(m);
}

}  // namespace

Json ToJson(const Parameter& p) {
  Json out = Json::object();
  // Name, in and required are always written, so a parameter with Required false still carries
  // required: false.
  out["name"] = p.Name;
  out["in"] = p.In;
  AddIf(out, "description", p.Description);
  out["required"] = p.Required;
  if (p.Schema) out["schema"] = ToJson(*p.Schema);
  AddIf(out, "type", p.Type);
  AddIf(out, "format", p.Format);
  AddIf(out, "allowEmptyValue", p.AllowEmptyValue);
  // The shared type keys come after schema, type, format and allowEmptyValue.
  AddItemsTail(out, p);
  return WithExtensions(std::move(out), p.Extensions);
}

Json ToJson(const Response& r) {
  Json out = Json::object();
  AddIf(out, "description", r.Description);
  if (r.Schema) out["schema"] = ToJson(*r.Schema);
  AddMap(out, "headers", r.Headers, HeaderJson);
  // The $ref key comes last, after description, schema and headers.
  AddIf(out, "$ref", r.Ref);
  return WithExtensions(std::move(out), r.Extensions);
}

Json ToJson(const Operation& op) {
  Json out = Json::object();
  AddIf(out, "tags", op.Tags);
  AddIf(out, "summary", op.Summary);
  AddIf(out, "description", op.Description);
  if (op.ExternalDocs) out["externalDocs"] = DocsJson(*op.ExternalDocs);
  AddIf(out, "operationId", op.OperationID);
  AddIf(out, "consumes", op.Consumes);
  AddIf(out, "produces", op.Produces);
  if (!op.Parameters.empty()) out["parameters"] = ParameterList(op.Parameters);
  // Responses are keyed by status code text and come out in text order, so "200" sorts before
  // "404" and "default" sorts after both.
  AddMap(out, "responses", op.Responses, [](const Response& r) { return ToJson(r); });
  AddIf(out, "schemes", op.Schemes);
  AddIf(out, "deprecated", op.Deprecated);
  // Security is copied as it is: a list of maps from scheme name to its scopes.
  if (!op.Security.empty()) out["security"] = op.Security;
  return WithExtensions(std::move(out), op.Extensions);
}

// The top-level document never passes through WithExtensions, so its keys keep the order written
// here.
Json ToJson(const V2& d) {
  Json out = Json::object();
  AddIf(out, "swagger", d.Swagger);
  if (d.Info) out["info"] = InfoJson(*d.Info);
  AddIf(out, "host", d.Host);
  AddIf(out, "basePath", d.BasePath);
  AddIf(out, "schemes", d.Schemes);
  AddIf(out, "consumes", d.Consumes);
  AddIf(out, "produces", d.Produces);
  // The paths key is always written, as an empty object when there are no paths.
  Json paths = Json::object();
  for (const auto& [key, entry] : d.Paths) {
    // A Path entry goes through PathJson; any other entry is a raw JSON value copied unchanged.
    if (const Path* p = std::get_if<Path>(&entry)) {
      paths[key] = PathJson(*p);
    } else {
      paths[key] = std::get<Json>(entry);
    }
  }
  out["paths"] = std::move(paths);
  AddMap(out, "definitions", d.Definitions, [](const SchemaPtr& s) { return ToJson(*s); });
  AddMap(out, "parameters", d.Parameters, [](const Parameter& p) { return ToJson(p); });
  AddMap(out, "responses", d.Responses, [](const Response& r) { return ToJson(r); });
  AddMap(out, "securityDefinitions", d.SecurityDefinitions, SecurityJson);
  // Tags keep their listed order, unlike the sections backed by maps.
  if (!d.Tags.empty()) {
    Json tags = Json::array();
    for (const Tag& t : d.Tags) tags.push_back(TagJson(t));
    out["tags"] = std::move(tags);
  }
  if (d.ExternalDocs) out["externalDocs"] = DocsJson(*d.ExternalDocs);
  return out;
}

}  // namespace vantor::openapi
