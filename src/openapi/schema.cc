/*
 * Writes JSON schemas for the OpenAPI document and builds them from the description's types.
 * SchemaBuilder maps each data type to a Schema and fills in an attribute's default, description
 * and validations. It turns user and result types into entries of the shared Definitions, which
 * are referred to by "#/definitions/" refs. Definitions gives each registered type a unique,
 * character-filtered name. Merge combines a built type schema into one that is already partly
 * filled. ToJson writes a Schema with keys in a fixed order, and ToStringMap turns description
 * values into JSON.
 */
#include "openapi/schema.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "dsl/expr/types.h"

namespace vantor::openapi {
namespace {

namespace expr = dsl::expr;

// Same rules as the document writer: empty text and unset optionals are left out.
void AddIf(Json& out, const char* key, const std::string& value) {
  if (!value.empty()) out[key] = value;
}
template <typename T>
void AddIf(Json& out, const char* key, const std::optional<T>& value) {
  if (value) out[key] = *value;
}

Json LinkJson(const Link& link) {
  Json out = Json::object();
  AddIf(out, "title", link.Title);
  AddIf(out, "description", link.Description);
  AddIf(out, "rel", link.Rel);
  AddIf(out, "href", link.Href);
  AddIf(out, "method", link.Method);
  if (link.LinkSchema) out["schema"] = ToJson(*link.LinkSchema);
  if (link.TargetSchema) out["targetSchema"] = ToJson(*link.TargetSchema);
  AddIf(out, "mediaType", link.MediaType);
  AddIf(out, "encType", link.EncType);
  return out;
}

// Each named schema is written in the map's sorted name order.
Json SchemaMap(const std::map<std::string, SchemaPtr>& schemas) {
  Json out = Json::object();
  for (const auto& [name, schema] : schemas) out[name] = ToJson(*schema);
  return out;
}

// Fixed notation with no precision gives the shortest text that reads back as the same double, so
// 2.0 gives "2" and 0.1 gives "0.1". The 400-character buffer holds the longest such output, which
// is about 330 characters for the smallest denormal.
std::string ShortestDecimal(double d) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  // If conversion fails, the value falls back to to_string's six-decimal form, such as "2.000000".
  if (ec != std::errc()) return std::to_string(d);
  return std::string(buf, end);
}

// Standard base64 with '=' padding, where each group of three bytes gives four characters. A final
// group of two bytes gives three characters and one "=", and a single byte gives two characters
// and "==". An empty sequence gives an empty string.
std::string Base64(const expr::ByteSeq& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = bytes[i] << 16;
    if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

std::string RFC3339(const expr::Timestamp& t) {
  // Converting through time_t drops any fraction of a second; the text is always UTC with a
  // trailing Z.
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

Json EntriesJson(const expr::ValueMap& entries) {
  std::map<std::string, Json> sorted;
  // Keys become text before std::map sorts them. Two keys with the same text, such as the number 1
  // and the string "1", end up as a single entry.
  for (const auto& [key, value] : entries) sorted[ToStringKey(key)] = ToStringMap(value);
  Json out = Json::object();
  for (auto& [key, value] : sorted) out[key] = std::move(value);
  return out;
}

Json ListJson(const expr::ValueList& items) {
  Json out = Json::array();
  for (const expr::Value& v : items) out.push_back(ToStringMap(v));
  return out;
}

template <typename T>
void TakeIfUnset(T& here, const T& other) {
  // Takes other's value only where this one is empty, so a value already set here wins.
  if (here.empty()) here = other;
}

// Takes other's bound when there is none here, or when `looser` prefers it.
template <typename T, typename Looser>
void TakeBound(std::optional<T>& here, const std::optional<T>& other, Looser looser) {
  if (other && (!here || looser(*other, *here))) here = other;
}

bool IsObjectType(const dsl::DataType* type) {
  return type != nullptr && type->Kind() == expr::ObjectKind;
}

}  // namespace

// Fills in what this schema lacks from other, and keeps values already set here. Bounds are the
// exception: they widen to the looser of the two, so Minimum 5 here and 2 in other gives 2, and
// MaxLength 10 against 20 gives 20. Properties and definitions already present keep their own
// schema. Links and required names are appended without removing duplicates.
void Schema::Merge(const Schema& other) {
  TakeIfUnset(ID, other.ID);
  TakeIfUnset(Type, other.Type);
  TakeIfUnset(Ref, other.Ref);
  TakeIfUnset(Title, other.Title);
  TakeIfUnset(PathStart, other.PathStart);
  TakeIfUnset(Format, other.Format);
  TakeIfUnset(Pattern, other.Pattern);
  if (!Items) Items = other.Items;
  if (!Media) Media = other.Media;
  if (DefaultValue.is_null()) DefaultValue = other.DefaultValue;
  // ReadOnly can only turn on: a true here stays, and a false takes other's value.
  if (!ReadOnly) ReadOnly = other.ReadOnly;
  if (!AdditionalProperties) AdditionalProperties = other.AdditionalProperties;
  if (Enum.is_null()) Enum = other.Enum;
  auto smaller = [](auto a, auto b) { return a < b; };
  auto larger = [](auto a, auto b) { return a > b; };
  TakeBound(Minimum, other.Minimum, smaller);
  TakeBound(Maximum, other.Maximum, larger);
  TakeBound(MinLength, other.MinLength, smaller);
  TakeBound(MinItems, other.MinItems, smaller);
  TakeBound(MaxLength, other.MaxLength, larger);
  TakeBound(MaxItems, other.MaxItems, larger);
  for (const auto& [name, schema] : other.Properties) Properties.emplace(name, schema);
  for (const auto& [name, schema] : other.Definitions) Definitions.emplace(name, schema);
  Links.insert(Links.end(), other.Links.begin(), other.Links.end());
  Required.insert(Required.end(), other.Required.begin(), other.Required.end());
}

// Copies the schema without its example, anyOf and extensions. Items, properties and definitions
// get their own copies at every level, so changing those nested schemas in the copy leaves this
// schema's untouched.
SchemaPtr Schema::Dup() const {
  auto copy = std::make_shared<Schema>(*this);
  copy->Example = nullptr;
  copy->AnyOf.clear();
  copy->Extensions.clear();
  if (Items) copy->Items = Items->Dup();
  for (auto& [name, schema] : copy->Properties) schema = schema->Dup();
  for (auto& [name, schema] : copy->Definitions) schema = schema->Dup();
  return copy;
}

std::string Schema::JSON() const {
  Json out = ToJson(*this);
  // A schema that is not a reference gets the draft-04 hyper-schema URI as its first key,
  // replacing any $schema of its own. A reference is written just as ToJson gives it.
  if (Ref.empty()) {
    Json declared = Json::object();
    declared["$schema"] = "http://json-schema.org/draft-04/hyper-schema#";
    for (auto& [key, value] : out.items()) {
      if (key != "$schema") declared[key] = value;
    }
    out = std::move(declared);
  }
  return out.dump();
}

Json ToJson(const Schema& s) {
  // Keys follow a fixed order, with $ref after links and the validations after it. A schema with
  // extensions is sorted by WithExtensions instead.
  Json out = Json::object();
  AddIf(out, "$schema", s.SchemaURI);
  AddIf(out, "id", s.ID);
  AddIf(out, "title", s.Title);
  AddIf(out, "type", s.Type);
  if (s.Items) out["items"] = ToJson(*s.Items);
  if (!s.Properties.empty()) out["properties"] = SchemaMap(s.Properties);
  if (!s.Definitions.empty()) out["definitions"] = SchemaMap(s.Definitions);
  AddIf(out, "description", s.Description);
  if (!s.DefaultValue.is_null()) out["default"] = s.DefaultValue;
  if (!s.Example.is_null()) out["example"] = s.Example;
  if (s.Media) {
    Json media = Json::object();
    AddIf(media, "binaryEncoding", s.Media->BinaryEncoding);
    AddIf(media, "type", s.Media->Type);
    out["media"] = std::move(media);
  }
  if (s.ReadOnly) out["readOnly"] = true;
  AddIf(out, "pathStart", s.PathStart);
  if (!s.Links.empty()) {
    Json links = Json::array();
    for (const Link& l : s.Links) links.push_back(LinkJson(l));
    out["links"] = std::move(links);
  }
  AddIf(out, "$ref", s.Ref);
  // Enum counts only when it is a non-empty array.
  if (s.Enum.is_array() && !s.Enum.empty()) out["enum"] = s.Enum;
  AddIf(out, "format", s.Format);
  AddIf(out, "pattern", s.Pattern);
  AddIf(out, "minimum", s.Minimum);
  AddIf(out, "maximum", s.Maximum);
  AddIf(out, "minLength", s.MinLength);
  AddIf(out, "maxLength", s.MaxLength);
  AddIf(out, "minItems", s.MinItems);
  AddIf(out, "maxItems", s.MaxItems);
  if (!s.Required.empty()) out["required"] = s.Required;
  // AdditionalProperties is only ever written as true.
  if (s.AdditionalProperties) out["additionalProperties"] = true;
  if (!s.AnyOf.empty()) {
    Json any = Json::array();
    for (const SchemaPtr& a : s.AnyOf) any.push_back(ToJson(*a));
    out["anyOf"] = std::move(any);
  }
  return WithExtensions(std::move(out), s.Extensions);
}

// Returns null when the type is already registered, so a caller can tell a first registration from
// a repeat. The name keeps only ASCII letters, digits, '.', '_' and '-'. A clash adds a number
// starting from 2: "shop/Address" gives "shopAddress", then "shopAddress2" if that name is taken.
// A name with no kept characters becomes "Definition".
SchemaPtr Definitions::Register(const std::string& type_name) {
  if (Has(type_name)) return nullptr;
  std::string base;
  for (char c : type_name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      base += c;
    }
  }
  if (base.empty()) base = "Definition";
  std::string name = base;
  for (int n = 2; by_name_.count(name); ++n) name = base + std::to_string(n);
  auto schema = std::make_shared<Schema>();
  // The type maps to its final name, and the name maps to the new empty schema that the caller
  // fills in.
  by_type_[type_name] = name;
  by_name_[name] = schema;
  return schema;
}

const std::string& Definitions::NameOf(const std::string& type_name) const {
  auto it = by_type_.find(type_name);
  // A type that was never registered is a Fault; the builders in this file register a type before
  // asking for its name.
  if (it == by_type_.end()) throw Fault("openapi: no definition registered for " + type_name);
  return it->second;
}

// Turns a map key into text, with doubles going through ShortestDecimal, so 1.5 gives "1.5". A key
// of any other kind is a Fault.
std::string ToStringKey(const expr::Value& key) {
  const expr::Value::Storage& s = key.storage();
  if (const bool* b = std::get_if<bool>(&s)) return *b ? "true" : "false";
  if (const double* d = std::get_if<double>(&s)) return ShortestDecimal(*d);
  if (const std::string* str = std::get_if<std::string>(&s)) return *str;
  if (const auto* i = std::get_if<std::int32_t>(&s)) return std::to_string(*i);
  if (const auto* i = std::get_if<std::int64_t>(&s)) return std::to_string(*i);
  if (const auto* u = std::get_if<std::uint32_t>(&s)) return std::to_string(*u);
  if (const auto* u = std::get_if<std::uint64_t>(&s)) return std::to_string(*u);
  throw Fault("unexpected key type");
}

// Bytes become base64, timestamps RFC 3339 text, and lists and arrays become JSON arrays. Maps
// become objects with text keys in sorted order, a Val becomes an object in its own order, and an
// empty value becomes null. Every other alternative is written as the JSON value it converts to.
Json ToStringMap(const expr::Value& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, expr::ByteSeq>) {
          return Base64(v);
        } else if constexpr (std::is_same_v<T, expr::Timestamp>) {
          return RFC3339(v);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const expr::ValueList>>) {
          return ListJson(*v);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const expr::ArrayVal>>) {
          return ListJson(v->items);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const expr::ValueMap>>) {
          return EntriesJson(*v);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const expr::MapVal>>) {
          return EntriesJson(v->entries);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const expr::Val>>) {
          Json out = Json::object();
          for (const auto& [key, item] : *v) out[key] = ToStringMap(item);
          return out;
        } else {
          return v;
        }
      },
      value.storage());
}

bool MarksItselfRequired(const std::string& name, const expr::AttributeExpr* attribute) {
  // A null attribute, validation or type gives false, as does any kind other than array or
  // primitive.
  if (attribute == nullptr || !attribute->Validation || attribute->Type == nullptr) return false;
  const dsl::Kind kind = attribute->Type->Kind();
  if (kind != expr::ArrayKind && !expr::IsPrimitive(attribute->Type)) return false;
  const std::vector<std::string>& names = attribute->Validation->Required;
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Copies the validation onto the schema: enum is reset to the listed values or to null, format and
// pattern are taken as given, and bounds only when set. Lengths on an array attribute become item
// counts, so a MinLength of 1 on an array sets minItems 1.
void InitAttributeValidation(Schema& schema, const expr::AttributeExpr* attribute) {
  const Boxed<expr::ValidationExpr>& v = attribute->Validation;
  if (v) {
    schema.Enum = v->Values ? ListJson(*v->Values) : Json();
    schema.Format = v->Format;
    schema.Pattern = v->Pattern;
    if (v->Minimum) schema.Minimum = v->Minimum;
    if (v->Maximum) schema.Maximum = v->Maximum;
    const bool array = attribute->Type != nullptr && attribute->Type->Kind() == expr::ArrayKind;
    if (v->MinLength) (array ? schema.MinItems : schema.MinLength) = v->MinLength;
    if (v->MaxLength) (array ? schema.MaxItems : schema.MaxLength) = v->MaxLength;
  }
  // OpenAPI reads required names only from an object's own list; a member that says it is
  // required on itself was added to that list when the object's properties were built.
  if (!IsObjectType(attribute->Type)) {
    schema.Required.clear();
    return;
  }
  // The validation's own required names come first, followed by names gathered from members,
  // skipping repeats. Required ["id"] with ["name", "id"] gathered gives ["id", "name"].
  std::vector<std::string> names = v ? v->Required : std::vector<std::string>{};
  for (const std::string& n : schema.Required) {
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  }
  schema.Required = std::move(names);
}

// Maps a data type's kind to a new schema. Integers get format int64 unless they are 32-bit, and
// floats get float or double. Date-times and bytes are strings with a format, a user type becomes
// a $ref under the prefix, and a map is an object open to any property. A null type or Any gives
// an empty schema.
SchemaPtr SchemaBuilder::TypeSchemaWithPrefix(const dsl::DataType* type,
                                              const std::string& prefix) {
  auto s = std::make_shared<Schema>();
  if (type == nullptr) return s;
  switch (type->Kind()) {
    case expr::ArrayKind:
      s->Type = "array";
      // Array items are built from the element attribute, so they carry its description, default
      // and validations too.
      s->Items = BuildAttributeSchema(std::make_shared<Schema>(),
                                      static_cast<const expr::Array*>(type)->ElemType);
      return s;
    case expr::BooleanKind:
      s->Type = "boolean";
      return s;
    case expr::IntKind:
    case expr::Int64Kind:
    case expr::UIntKind:
    case expr::UInt64Kind:
      s->Type = "integer";
      s->Format = "int64";
      return s;
    case expr::Int32Kind:
    case expr::UInt32Kind:
      s->Type = "integer";
      s->Format = "int32";
      return s;
    case expr::Float32Kind:
      s->Type = "number";
      s->Format = "float";
      return s;
    case expr::Float64Kind:
      s->Type = "number";
      s->Format = "double";
      return s;
    case expr::StringKind:
      s->Type = "string";
      return s;
    case expr::DateTimeKind:
      s->Type = "string";
      s->Format = "datetime";
      return s;
    case expr::BytesKind:
      s->Type = "string";
      s->Format = "byte";
      return s;
    case expr::AnyKind:
      return s;
    case expr::SchemaKind:
      s->Ref = TypeRefWithPrefix(dynamic_cast<expr::CustomType*>(const_cast<dsl::DataType*>(type)),
                                 prefix);
      return s;
    case expr::ObjectKind:
      s->Type = "object";
      for (const expr::NamedAttributeExpr& m : *static_cast<const expr::Object*>(type)) {
        s->Properties[m.Name] = BuildAttributeSchema(std::make_shared<Schema>(), m.Attribute);
        // A member that marks itself required joins the object's list here;
        // InitAttributeValidation later puts the object's own list ahead of it.
        if (MarksItselfRequired(m.Name, m.Attribute)) s->Required.push_back(m.Name);
      }
      return s;
    case expr::MapKind:
      s->Type = "object";
      s->AdditionalProperties = true;
      return s;
    default:
      // An unhandled primitive kind is a Fault; any other unhandled type gives an empty schema.
      if (dynamic_cast<const expr::Primitive*>(type) != nullptr) {
        throw Fault("unknown primitive type");
      }
      return s;
  }
}

SchemaPtr SchemaBuilder::AttributeTypeSchemaWithPrefix(const expr::AttributeExpr* attribute,
                                                       const std::string& prefix) {
  SchemaPtr s = TypeSchemaWithPrefix(attribute->Type, prefix);
  InitAttributeValidation(*s, attribute);
  return s;
}

// Merges the type's schema into the given one, which keeps what it already has, such as a
// definition's title. A reference returns at once; otherwise the default, description and
// validations are set from the attribute. A null attribute returns the schema unchanged.
SchemaPtr SchemaBuilder::BuildAttributeSchema(SchemaPtr schema,
                                              const expr::AttributeExpr* attribute) {
  if (attribute == nullptr) return schema;
  schema->Merge(*TypeSchema(attribute->Type));
  // A reference stands alone: its definition carries description, default and validations.
  if (!schema->Ref.empty()) return schema;
  schema->DefaultValue = ToStringMap(attribute->DefaultValue);
  schema->Description = attribute->Description;
  InitAttributeValidation(*schema, attribute);
  return schema;
}

std::string SchemaBuilder::TypeRefWithPrefix(expr::CustomType* ut, const std::string& prefix) {
  if (ut == nullptr) throw Fault("openapi: a schema type that is not a user type");
  // With a prefix, the name is the Goified prefix followed by the Goified type name; without one,
  // it is the type's own name.
  const std::string name = prefix.empty() ? ut->Name()
                                          : codegen::golang::Goify(prefix, true) +
                                                codegen::golang::Goify(ut->Name(), true);
  // The definition is generated only the first time a name is seen; later uses only refer to it.
  if (!defs_.Has(name)) GenerateTypeDefinitionWithName(ut, name);
  return "#/definitions/" + defs_.NameOf(name);
}

void SchemaBuilder::GenerateTypeDefinitionWithName(expr::CustomType* ut,
                                                   const std::string& type_name) {
  // Registration comes before the schema is built, so the definition already has its name while
  // its attributes are built. A repeat registration returns null, and the call then does nothing.
  SchemaPtr s = defs_.Register(type_name);
  if (!s) return;
  // The title is the final definition name, which may carry a number, such as "shopAddress2".
  s->Title = defs_.NameOf(type_name);
  BuildAttributeSchema(s, ut->Attribute());
}

std::string SchemaBuilder::ResultTypeRefWithPrefix(expr::CustomType* schema, const std::string&,
                                                   const std::string& prefix) {
  // A result type that is not yet defined is renamed in place to the Goified prefix and name
  // before its definition is made. Its name therefore changes for every later user of the type,
  // and the ref below is built from the new name.
  if (!defs_.Has(schema->Name())) {
    schema->Rename(codegen::golang::Goify(prefix, true) +
                   codegen::golang::Goify(schema->Name(), true));
    GenerateResultTypeDefinition(schema, "default");
  }
  return "#/definitions/" + defs_.NameOf(schema->Name());
}

void SchemaBuilder::GenerateResultTypeDefinition(expr::CustomType* mt, const std::string&) {
  SchemaPtr s = defs_.Register(mt->Name());
  if (!s) return;
  // Result types are titled with a fixed label before the definition name and carry an empty media
  // object.
  s->Title = "Mediatype identifier: " + defs_.NameOf(mt->Name());
  s->Media = openapi::Media{};
  BuildAttributeSchema(s, mt->Attribute());
}

}  // namespace vantor::openapi
