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
  struct Phrase {
    int code;
    const char* text;
  };
  static constexpr Phrase kPhrases[] = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {103, "Early Hints"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non-Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Request Entity Too Large"},
      {414, "Request URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Requested Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {418, "I'm a teapot"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Entity"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {425, "Too Early"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  for (const Phrase& p : kPhrases) {
    if (p.code == code) return p.text;
  }
  return "";
}

}  // namespace vantor::dsl::expr
