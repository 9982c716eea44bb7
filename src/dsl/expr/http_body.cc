/*
 * Derives the request and response bodies of HTTP endpoints from method payloads, results and
 * errors, and names the types of those bodies. A body starts from a declared body or from the
 * payload or result. Members that travel as headers, parameters or credentials are removed, and
 * the rest is wrapped in a new schema or copied. Every user type the copy reaches is renamed with
 * a suffix, so declared schemas keep their names. When the declared schemas allow it, copies for
 * one suffix go through a per-run context held by the root, so a schema reached from many
 * endpoints is copied and suffixed once. InitAttr types header and parameter members from the same
 * payload or result the bodies are cut from.
 */
#include "dsl/expr/http_body.h"

#include <set>
#include <unordered_set>
#include <vector>

#include "dsl/expr/dup.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/root.h"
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
  // prev starts as a space, so the first character counts as a word start: "not found" gives "Not
  // Found" and "show-it.now" gives "Show-It.Now". Only ASCII lower-case letters change, so a
  // letter after a multi-byte character stays as it is.
  char prev = ' ';
  for (char& c : out) {
    if (!IsWordChar(prev) && IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
    prev = c;
  }
  return out;
}

// Lower-cases ASCII letters only; every other byte, spaces included, is kept.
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

// Suffixes user types under type, depth first. seen holds the IDs already handled, so a type
// reached twice, or through a recursive reference, is renamed once and not walked again. The empty
// schema is neither renamed nor walked into, and primitives end the walk.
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

// A fresh attribute of the empty schema on each call, never one shared between bodies.
AttributeExpr* EmptyBody(Arena& arena) { return arena.New<AttributeExpr>(Empty()); }

// The suffixes derived bodies give the schemas they copy.
constexpr const char* kSuffixes[] = {"RequestBody", "ResponseBody", "Response"};

// Whether t is a schema of the description folder: the one its name finds.
bool IsDeclared(const RootExpr& root, const DataType* t) {
  // A copy carries the declared name or a suffixed one, but the root's lookup by that name finds
  // the declared schema and not the copy, so a copy never counts as declared.
  auto schema = dynamic_cast<const SchemaExpr*>(t);
  return schema != nullptr && root.Schema(schema->SchemaName) == schema;
}

// Whether every user type that attribute names on its own (through objects, arrays and maps, not
// through user types) is the empty schema or a declared schema, and no attribute on the way is
// one of `produced` (a copy would keep it as it is).
bool NamesDeclaredOnly(const RootExpr& root, const AttributeExpr* attribute,
                       const std::unordered_set<const AttributeExpr*>* produced) {
  // Iterative walk with an explicit stack. It stops at user types instead of descending into them,
  // so a declared schema's own members are judged when that schema itself is checked.
  std::vector<const AttributeExpr*> pending = {attribute};
  while (!pending.empty()) {
    const AttributeExpr* a = pending.back();
    pending.pop_back();
    if (a == nullptr) continue;
    if (produced != nullptr && produced->count(a)) return false;
    const DataType* t = a->Type;
    if (t == nullptr || t == Empty() || dynamic_cast<const Primitive*>(t)) continue;
    if (auto object = dynamic_cast<const Object*>(t)) {
      for (const auto& m : *object) pending.push_back(m.Attribute);
    } else if (auto array = dynamic_cast<const Array*>(t)) {
      pending.push_back(array->ElemType);
    } else if (auto map = dynamic_cast<const Map*>(t)) {
      pending.push_back(map->KeyType);
      pending.push_back(map->ElemType);
    } else if (!IsDeclared(root, t)) {
      return false;
    }
  }
  return true;
}

// Shared copies give what separate ones give when the declared schemas refer only to declared
// schemas (one copy per name then stands for one schema) and no declared name is another's with a
// suffix: a separate copy of "user" named "userResponse" would leave the copy of a declared
// "userResponse" under its own name, or not, by the order a body reaches the two.
bool SharingAllowed(RootExpr& root) {
  SharedBodyCopies& copies = root.body_copies();
  // Decided on the first call and cached in usable for the rest of the run; the schema list is not
  // read again.
  if (!copies.usable) {
    std::unordered_set<std::string> names;
    for (const CustomType* s : root.Schemas) names.insert(s->Name());
    bool allowed = true;
    for (const CustomType* s : root.Schemas) {
      // Example: schemas "user" and "userResponse" turn sharing off for the whole run. So does any
      // schema that is not a SchemaExpr, or one whose members name a user type that is not
      // declared.
      for (const char* suffix : kSuffixes) allowed = allowed && !names.count(s->Name() + suffix);
      allowed = allowed && dynamic_cast<const SchemaExpr*>(s) != nullptr &&
                NamesDeclaredOnly(root, s->Attribute(), nullptr);
      if (!allowed) break;
    }
    copies.usable = allowed;
  }
  return *copies.usable;
}

// The run's shared copies with suffix, when a copy of source may use them; else null. The source
// must not be of a user type itself: its copy is renamed as the body, not shared.
SharedBodyCopies::Suffixed* SharedFor(RootExpr& root, const std::string& suffix,
                                      const AttributeExpr* source) {
  // A source whose own type is a user type returns null before any per-suffix slot is made.
  if (source == nullptr || dynamic_cast<const CustomType*>(source->Type) != nullptr ||
      !SharingAllowed(root)) {
    return nullptr;
  }
  auto& slot = root.body_copies().by_suffix[suffix];
  // The slot for a suffix is made on the first request and kept, even when the check below then
  // refuses sharing for this source.
  if (slot == nullptr) slot = std::make_unique<SharedBodyCopies::Suffixed>(root.arena());
  // ctx.ats holds the attributes this context has already produced, and a source reaching one of
  // them is copied separately.
  return NamesDeclaredOnly(root, source, &slot->ctx.ats) ? slot.get() : nullptr;
}

// A copy of attribute named for a body: its user type is named `name`, the user types inside it
// get the suffix (DupAtt, then RenameType).
AttributeExpr* RenamedCopy(RootExpr& root, AttributeExpr* attribute, const std::string& name,
                           const std::string& suffix) {
  // Shared path: the copy goes through the suffix's context and its named set, which persist
  // across calls, so a user type already suffixed for an earlier body is not suffixed again. name
  // is unused here because the source is not a user type.
  if (SharedBodyCopies::Suffixed* shared = SharedFor(root, suffix, attribute)) {
    AttributeExpr* copy = DupAttribute(shared->ctx, attribute);
    // Not a user type (SharedFor): RenameType would suffix an array, object or map.
    if (dynamic_cast<Array*>(copy->Type) || dynamic_cast<Object*>(copy->Type) ||
        dynamic_cast<Map*>(copy->Type)) {
      AppendSuffixAt(copy->Type, suffix, shared->named);
    }
    return copy;
  }
  // Separate copy: RenameType gives a user type the body name and suffixes the user types inside
  // it, using a seen set that is fresh for this call.
  AttributeExpr* copy = DupAtt(root.arena(), attribute);
  RenameType(copy, name, suffix);
  return copy;
}

// A new attribute of a new schema named name that wraps the mapped attribute's members; the user
// types nested in it are suffixed.
AttributeExpr* WrapInSchema(RootExpr& root, const MappedAttributeExpr* mapped,
                            const std::string& name, const std::string& suffix) {
  // Sharing is judged on the mapped attribute's inner object; in the shared case the wrapper
  // object is also built through the shared context.
  SharedBodyCopies::Suffixed* shared = SharedFor(root, suffix, mapped->Inner());
  AttributeExpr* wrapped = shared ? mapped->Attribute(shared->ctx) : mapped->Attribute();
  // The new schema takes the body name as it is; only the user types inside its members get the
  // suffix, so a member of schema address under CreateRequestBody becomes addressRequestBody.
  auto* schema = root.arena().New<SchemaExpr>(name, wrapped);
  if (shared != nullptr) {
    AppendSuffixAt(wrapped->Type, suffix, shared->named);
  } else {
    AppendSuffix(wrapped->Type, suffix);
  }
  auto* body = root.arena().New<AttributeExpr>(schema);
  // The required list moves to the body attribute. A payload requiring id and name, with id sent
  // as a parameter, gives a body requiring only name.
  body->Validation = wrapped->Validation;
  return body;
}

bool IsEmptyMapped(const MappedAttributeExpr* mapped) {
  return mapped == nullptr || mapped->IsEmpty();
}

}  // namespace

// For an object, each member is typed from the object's member of the same name and is required
// only as the object says. For any other attribute, each member takes the whole attribute and is
// required; an Int result with header total makes total an Int and required.
void InitAttr(MappedAttributeExpr* mapped, AttributeExpr* attribute) {
  if (mapped == nullptr || attribute == nullptr) return;
  Object* members = mapped->Members();
  if (members == nullptr) return;
  Object* source_object = AsObject(attribute->Type);
  std::vector<std::string> required_names;  // added at once: one by one scans the list each time
  for (const auto& m : *members) {
    AttributeExpr* source = attribute;
    bool required = true;
    if (source_object != nullptr) {
      source = source_object->Attribute(m.Name);
      required = attribute->IsRequired(m.Name);
    }
    AttributeExpr* member = m.Attribute;
    // An Empty or missing source leaves the member as declared, so a route wildcard stays a
    // string. Otherwise the type is always replaced, while description, validation, default, zero
    // value and meta fill only what the member left unset.
    if (member != nullptr && source != nullptr && source->Type != Empty()) {
      member->Type = source->Type;
      if (member->Description.empty()) member->Description = source->Description;
      if (!member->Validation) member->Validation = source->Validation;
      if (member->DefaultValue.IsNull()) member->DefaultValue = source->DefaultValue;
      if (member->ZeroValue.IsNull()) member->ZeroValue = source->ZeroValue;
      if (!member->Meta) member->Meta = source->Meta;
    }
    if (required) required_names.push_back(m.Name);
  }
  if (!required_names.empty()) {
    // Required names go on the inner attribute in one call, and its validation is created first if
    // it has none.
    AttributeExpr* inner = mapped->Inner();
    if (!inner->Validation) inner->Validation.emplace();
    inner->Validation->AddRequired(required_names);
  }
}

AttributeExpr* HTTPRequestBody(HTTPEndpointExpr* endpoint) {
  RootExpr& root = *endpoint->Root();
  Arena& arena = root.arena();
  const std::string name = Concat({endpoint->Name(), "Request", "Body"});
  // The name comes from Concat, so endpoint create gives "CreateRequestBody". A declared body of
  // the empty schema is returned as the same attribute; any other declared body is copied with
  // "RequestBody" suffixes, so the declared one is never renamed.
  if (AttributeExpr* body = endpoint->Body) {
    if (body->Type == Empty()) return body;
    return RenamedCopy(root, body, name, "RequestBody");
  }

  AttributeExpr* payload = endpoint->Method ? endpoint->Method->Payload : nullptr;
  // No method or no payload gives the empty body.
  if (payload == nullptr) return EmptyBody(arena);
  std::string user, password;
  // Members tagged security:username and security:password are credentials rather than body
  // members; the scan stops once both are known.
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
    // Header, parameter and credential members leave the mapped attribute made from the payload,
    // and whatever is left becomes the members of the new body schema. If nothing is left, the
    // body is the empty one.
    MappedAttributeExpr* mapped = NewSharedMappedAttributeExpr(arena, payload);
    RemoveAttributes(mapped, endpoint->Headers);
    RemoveAttributes(mapped, endpoint->Params);
    if (!user.empty()) RemoveAttribute(mapped, user);
    if (!password.empty()) RemoveAttribute(mapped, password);
    if (mapped->IsEmpty()) return EmptyBody(arena);
    return WrapInSchema(root, mapped, name, "RequestBody");
  }
  // A non-object payload is the whole body only when no headers and no parameters exist. Otherwise
  // InitAttr types those members from it and the body is empty.
  if (IsEmptyMapped(endpoint->Headers) && IsEmptyMapped(endpoint->Params)) {
    return RenamedCopy(root, payload, name, "RequestBody");
  }
  return EmptyBody(arena);
}

AttributeExpr* HTTPResponseBody(HTTPEndpointExpr* endpoint, HTTPResponseExpr* response) {
  std::string name = endpoint->Name();
  // With several responses, each name carries its reason phrase: show with 200 and 404 gives
  // "ShowOKResponseBody" and "ShowNot FoundResponseBody" after Concat. An unknown code adds
  // nothing, and a lone response adds no phrase.
  if (endpoint->Responses.size() > 1) name += StatusText(response->StatusCode);
  AttributeExpr* result = endpoint->Method ? endpoint->Method->Result : nullptr;
  return BuildHTTPResponseBody(*endpoint->Root(), name, result, response);
}

AttributeExpr* HTTPErrorResponseBody(HTTPEndpointExpr* endpoint, HTTPErrorExpr* error) {
  // Error names are joined with "_", so Concat sees snake case: show and not_found give
  // "show_not_found_response_body". A missing error gives a null attribute and so the empty body.
  std::string name = endpoint->Name() + "_" + error->Name;
  AttributeExpr* attribute = error->Error ? error->Error->Attribute() : nullptr;
  return BuildHTTPResponseBody(*endpoint->Root(), name, attribute, error->Response);
}

AttributeExpr* BuildHTTPResponseBody(RootExpr& root, const std::string& name,
                                     AttributeExpr* attribute, HTTPResponseExpr* response) {
  Arena& arena = root.arena();
  const std::string body_name = Concat({name, "Response", "Body"});
  // Nothing to send, a null or empty attribute, gives the empty body even when the response
  // declares one.
  if (attribute == nullptr || attribute->Type == Empty()) return EmptyBody(arena);
  // A declared non-object body is returned uncopied. A declared object without members becomes the
  // empty body, and any other declared object is copied with "ResponseBody" suffixes.
  if (AttributeExpr* body = response->Body) {
    Object* members = AsObject(body->Type);
    if (members == nullptr) return body;
    if (members->empty()) return EmptyBody(arena);
    return RenamedCopy(root, body, body_name, "ResponseBody");
  }
  if (IsObject(attribute->Type)) {
    // Members sent as response headers leave the body. The wrapper then takes the attribute's
    // meta, which WrapInSchema does not copy.
    MappedAttributeExpr* mapped = NewSharedMappedAttributeExpr(arena, attribute);
    RemoveAttributes(mapped, response->Headers);
    if (mapped->IsEmpty()) return EmptyBody(arena);
    AttributeExpr* body = WrapInSchema(root, mapped, body_name, "ResponseBody");
    body->Meta = attribute->Meta;
    return body;
  }
  // A non-object result is copied whole with suffix "Response", not "ResponseBody", so an array of
  // item gives element type itemResponse. When response headers exist, the result travels there
  // instead and the body is empty.
  if (IsEmptyMapped(response->Headers)) return RenamedCopy(root, attribute, body_name, "Response");
  return EmptyBody(arena);
}

// The first part decides the style. With "_" and a lower-case start, the rest are lower-cased
// ("createUser_not_found_response_body"). With "_" otherwise, the rest are title-cased
// ("Create_user_Response_Body"). Without "_", every part including the first is title-cased and
// joined ("CreateRequestBody"). Spaces and other separators inside a part are kept.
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

// Only a user type takes name itself, and the empty schema, or a result schema wrapping it, is
// left alone. Primitives are untouched, so a copied string keeps the name string.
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

// A fresh seen set per call, so calling it twice on one type suffixes twice; shared copies keep
// their own set across calls for this reason.
void AppendSuffix(DataType* type, const std::string& suffix) {
  std::set<std::string> seen;
  AppendSuffixAt(type, suffix, seen);
}

void RemoveAttribute(MappedAttributeExpr* mapped, const std::string& name) {
  mapped->Delete(name);
  AttributeExpr* inner = mapped->Inner();
  // Example values are const maps behind shared pointers, so a map holding the name is copied
  // without it and the copy replaces the example's value. Examples that are not maps are skipped.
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
  // RemoveAttribute of every name, a pass each over the members, the required names and the
  // examples, rather than one per name.
  std::vector<std::string> names;
  names.reserve(members->size());
  for (const auto& m : *members) names.push_back(m.Name);
  mapped->Delete(names);
  AttributeExpr* inner = mapped->Inner();
  if (inner->Validation) inner->Validation->RemoveRequired(names);
  for (ExampleExpr* example : inner->UserExamples) {
    auto object = example->Value.As<std::shared_ptr<const Val>>();
    if (object == nullptr) continue;
    Val without = **object;
    size_t removed = 0;
    for (const std::string& name : names) removed += without.erase(name);
    // An example is replaced only if it held at least one of the removed names.
    if (removed > 0) example->Value = Value(std::move(without));
  }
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
  // Linear scan of the table. An unlisted code such as 299 gives "", which adds nothing to a
  // response body name.
  for (const Phrase& p : kPhrases) {
    if (p.code == code) return p.text;
  }
  return "";
}

}  // namespace vantor::dsl::expr
