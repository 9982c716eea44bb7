#include "dsl/expr/http_body.h"

#include <set>

#include "dsl/expr/dup.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Word characters: ASCII letters, digits, "_" and every byte of a multi-byte UTF-8 character.
bool IsWordChar(char c) {
  auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         u >= 0x80;
}

// Upper-cases the first letter of every word.
std::string TitleWords(const std::string& s) {
  std::string out = s;
  char prev = ' ';
  for (char& c : out) {
    if (!IsWordChar(prev) && IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
    prev = c;
  }
  return out;
}

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The empty schema (also under a result schema) keeps its name whatever copies are renamed.
bool IsEmptyUserType(const CustomType* user) {
  if (user == Empty()) return true;
  auto result = dynamic_cast<const ResultSchemaExpr*>(user);
  return result != nullptr && result->Schema == Empty();
}

void AppendSuffixAt(DataType* type, const std::string& suffix, std::set<std::string>& seen) {
  if (type == nullptr) return;
  if (auto user = dynamic_cast<CustomType*>(type)) {
    if (IsEmptyUserType(user) || seen.count(user->ID())) return;
    user->Rename(user->Name() + suffix);
    seen.insert(user->ID());
    if (user->Attribute()) AppendSuffixAt(user->Attribute()->Type, suffix, seen);
  } else if (auto object = dynamic_cast<Object*>(type)) {
    for (const auto& m : *object) {
      if (m.Attribute) AppendSuffixAt(m.Attribute->Type, suffix, seen);
    }
  } else if (auto map = dynamic_cast<Map*>(type)) {
    if (map->KeyType) AppendSuffixAt(map->KeyType->Type, suffix, seen);
    if (map->ElemType) AppendSuffixAt(map->ElemType->Type, suffix, seen);
  } else if (auto array = dynamic_cast<Array*>(type)) {
    if (array->ElemType) AppendSuffixAt(array->ElemType->Type, suffix, seen);
  }
}

AttributeExpr* EmptyBody(Arena& arena) { return arena.New<AttributeExpr>(Empty()); }

// A new attribute of a new schema named name that wraps the mapped attribute's members; the user
// types nested in it are suffixed.
AttributeExpr* WrapInSchema(Arena& arena, const MappedAttributeExpr* mapped,
                            const std::string& name, const std::string& suffix) {
  AttributeExpr* wrapped = mapped->Attribute();
  auto* schema = arena.New<SchemaExpr>(name, wrapped);
  AppendSuffix(wrapped->Type, suffix);
  auto* body = arena.New<AttributeExpr>(schema);
  body->Validation = wrapped->Validation;
  return body;
}

bool IsEmptyMapped(const MappedAttributeExpr* mapped) {
  return mapped == nullptr || mapped->IsEmpty();
}

}  // namespace

void InitAttr(MappedAttributeExpr* mapped, AttributeExpr* attribute) {
  if (mapped == nullptr || attribute == nullptr) return;
  Object* members = mapped->Members();
  if (members == nullptr) return;
  Object* source_object = AsObject(attribute->Type);
  for (const auto& m : *members) {
    AttributeExpr* source = attribute;
    bool required = true;
    if (source_object != nullptr) {
      source = source_object->Attribute(m.Name);
      required = attribute->IsRequired(m.Name);
    }
    AttributeExpr* member = m.Attribute;
    if (member != nullptr && source != nullptr && source->Type != Empty()) {
      member->Type = source->Type;
      if (member->Description.empty()) member->Description = source->Description;
      if (!member->Validation) member->Validation = source->Validation;
      if (member->DefaultValue.IsNull()) member->DefaultValue = source->DefaultValue;
      if (member->ZeroValue.IsNull()) member->ZeroValue = source->ZeroValue;
      if (!member->Meta) member->Meta = source->Meta;
    }
    if (required) {
      AttributeExpr* inner = mapped->Inner();
      if (!inner->Validation) inner->Validation.emplace();
      inner->Validation->AddRequired({m.Name});
    }
  }
}

AttributeExpr* HTTPRequestBody(HTTPEndpointExpr* endpoint) {
  Arena& arena = endpoint->Root()->arena();
  const std::string name = Concat({endpoint->Name(), "Request", "Body"});
  if (AttributeExpr* body = endpoint->Body) {
    if (body->Type == Empty()) return body;
    AttributeExpr* copy = DupAtt(arena, body);
    RenameType(copy, name, "RequestBody");
    return copy;
  }

  AttributeExpr* payload = endpoint->Method ? endpoint->Method->Payload : nullptr;
  if (payload == nullptr) return EmptyBody(arena);
  std::string user, password;
  if (Object* members = AsObject(payload->Type)) {
    for (const auto& m : *members) {
      if (m.Attribute && m.Attribute->Meta) {
        if (m.Attribute->Meta->Has("security:username")) user = m.Name;
        if (m.Attribute->Meta->Has("security:password")) password = m.Name;
      }
      if (!user.empty() && !password.empty()) break;
    }
  }

  if (IsObject(payload->Type)) {
    MappedAttributeExpr* mapped = NewSharedMappedAttributeExpr(arena, payload);
    RemoveAttributes(mapped, endpoint->Headers);
    RemoveAttributes(mapped, endpoint->Params);
    if (!user.empty()) RemoveAttribute(mapped, user);
    if (!password.empty()) RemoveAttribute(mapped, password);
    if (mapped->IsEmpty()) return EmptyBody(arena);
    return WrapInSchema(arena, mapped, name, "RequestBody");
  }
  if (IsEmptyMapped(endpoint->Headers) && IsEmptyMapped(endpoint->Params)) {
    AttributeExpr* copy = DupAtt(arena, payload);
    RenameType(copy, name, "RequestBody");
    return copy;
  }
  return EmptyBody(arena);
}

AttributeExpr* HTTPResponseBody(HTTPEndpointExpr* endpoint, HTTPResponseExpr* response) {
  std::string name = endpoint->Name();
  if (endpoint->Responses.size() > 1) name += StatusText(response->StatusCode);
  AttributeExpr* result = endpoint->Method ? endpoint->Method->Result : nullptr;
  return BuildHTTPResponseBody(endpoint->Root()->arena(), name, result, response);
}

AttributeExpr* HTTPErrorResponseBody(HTTPEndpointExpr* endpoint, HTTPErrorExpr* error) {
  std::string name = endpoint->Name() + "_" + error->Name;
  AttributeExpr* attribute = error->Error ? error->Error->Attribute() : nullptr;
  return BuildHTTPResponseBody(endpoint->Root()->arena(), name, attribute, error->Response);
}

AttributeExpr* BuildHTTPResponseBody(Arena& arena, const std::string& name,
                                     AttributeExpr* attribute, HTTPResponseExpr* response) {
  const std::string body_name = Concat({name, "Response", "Body"});
  if (attribute == nullptr || attribute->Type == Empty()) return EmptyBody(arena);
  if (AttributeExpr* body = response->Body) {
    Object* members = AsObject(body->Type);
    if (members == nullptr) return body;
    if (members->empty()) return EmptyBody(arena);
    AttributeExpr* copy = DupAtt(arena, body);
    RenameType(copy, body_name, "ResponseBody");
    return copy;
  }
  if (IsObject(attribute->Type)) {
    MappedAttributeExpr* mapped = NewSharedMappedAttributeExpr(arena, attribute);
    RemoveAttributes(mapped, response->Headers);
    if (mapped->IsEmpty()) return EmptyBody(arena);
    AttributeExpr* body = WrapInSchema(arena, mapped, body_name, "ResponseBody");
    body->Meta = attribute->Meta;
    return body;
  }
  if (IsEmptyMapped(response->Headers)) {
    AttributeExpr* copy = DupAtt(arena, attribute);
    RenameType(copy, body_name, "Response");
    return copy;
  }
  return EmptyBody(arena);
}

std::string Concat(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  if (names.size() == 1) return names[0];
  const std::string& first = names[0];
  const bool snake = first.find('_') != std::string::npos;
  std::string out;
  if (snake && !first.empty() && IsLower(first[0])) {
    out = first;
    for (size_t i = 1; i < names.size(); ++i) out += "_" + Lower(names[i]);
  } else if (snake) {
    out = first;
    for (size_t i = 1; i < names.size(); ++i) out += "_" + TitleWords(names[i]);
  } else {
    for (const std::string& n : names) out += TitleWords(n);
  }
  return out;
}

void RenameType(AttributeExpr* attribute, const std::string& name, const std::string& suffix) {
  if (attribute == nullptr) return;
  if (auto user = dynamic_cast<CustomType*>(attribute->Type)) {
    if (IsEmptyUserType(user)) return;
    user->Rename(name);
    if (user->Attribute()) AppendSuffix(user->Attribute()->Type, suffix);
  } else if (dynamic_cast<Array*>(attribute->Type) || dynamic_cast<Object*>(attribute->Type) ||
             dynamic_cast<Map*>(attribute->Type)) {
    AppendSuffix(attribute->Type, suffix);
  }
}

void AppendSuffix(DataType* type, const std::string& suffix) {
  std::set<std::string> seen;
  AppendSuffixAt(type, suffix, seen);
}

void RemoveAttribute(MappedAttributeExpr* mapped, const std::string& name) {
  mapped->Delete(name);
  AttributeExpr* inner = mapped->Inner();
  if (inner->Validation) inner->Validation->RemoveRequired(name);
  for (ExampleExpr* example : inner->UserExamples) {
    auto object = example->Value.As<std::shared_ptr<const Val>>();
    if (object == nullptr || (*object)->count(name) == 0) continue;
    Val without = **object;
    without.erase(name);
    example->Value = Value(std::move(without));
  }
}

void RemoveAttributes(MappedAttributeExpr* mapped, const MappedAttributeExpr* other) {
  if (other == nullptr) return;
  Object* members = other->Members();
  if (members == nullptr) return;
  for (const auto& m : *members) RemoveAttribute(mapped, m.Name);
}

std::string StatusText(int code) {
  switch (code) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 103: return "Early Hints";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Request Entity Too Large";
    case 414: return "Request URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Requested Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Too Early";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return "";
  }
}

}  // namespace vantor::dsl::expr
