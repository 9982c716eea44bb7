#pragma once
// JSON schemas of the OpenAPI document: how model types and attributes become schemas, and the
// definitions registry through which named types are defined once and referenced by "$ref".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dsl/expr/attribute.h"
#include "dsl/expr/value.h"
#include "openapi/json.h"

namespace vantor::openapi {

struct Schema;
using SchemaPtr = std::shared_ptr<Schema>;

struct Media {
  std::string BinaryEncoding;
  std::string Type;
};

struct Link {
  std::string Title, Description, Rel, Href, Method;
  SchemaPtr LinkSchema, TargetSchema;
  std::string MediaType, EncType;
};

// Every field is left out of the document when empty.
struct Schema {
  std::string SchemaURI;  // "$schema"
  std::string ID;
  std::string Title;
  std::string Type;
  SchemaPtr Items;
  std::map<std::string, SchemaPtr> Properties;
  std::map<std::string, SchemaPtr> Definitions;
  std::string Description;
  Json DefaultValue;  // null: none
  Json Example;       // null: none
  std::optional<openapi::Media> Media;
  bool ReadOnly = false;
  std::string PathStart;
  std::vector<Link> Links;
  std::string Ref;
  Json Enum;  // null: none; otherwise an array
  std::string Format;
  std::string Pattern;
  std::optional<double> Minimum, Maximum;
  std::optional<int> MinLength, MaxLength, MinItems, MaxItems;
  std::vector<std::string> Required;
  bool AdditionalProperties = false;
  std::vector<SchemaPtr> AnyOf;
  ExtensionMap Extensions;

  // Fills what is unset here from other; bounds take the looser value, properties and
  // definitions missing here are added (shared), links and required names are appended.
  void Merge(const Schema& other);
  // A copy whose properties, definitions and items are copies too; example, anyOf and extensions
  // are not carried over.
  SchemaPtr Dup() const;
  // The JSON text of the schema; one without "$ref" declares the draft-04 hyper-schema.
  std::string JSON() const;
};

Json ToJson(const Schema& schema);

// Named definitions of one run. A name is registered before its schema is filled, so recursive
// types terminate; the first schema registered under a name is the one kept. Names are the type
// names of the model; each gets a definition name that is valid in a "$ref" (ASCII letters,
// digits, ".", "_" and "-") and unique: two type names that clean to the same text get numbered.
class Definitions {
 public:
  bool Has(const std::string& type_name) const { return by_type_.count(type_name) != 0; }
  // Registers a new empty schema for type_name and returns it; null when already registered.
  SchemaPtr Register(const std::string& type_name);
  // The definition name of a registered type name.
  const std::string& NameOf(const std::string& type_name) const;
  // Definition names and schemas, sorted by name.
  const std::map<std::string, SchemaPtr>& All() const { return by_name_; }

 private:
  std::unordered_map<std::string, std::string> by_type_;  // type name -> definition name
  std::map<std::string, SchemaPtr> by_name_;
};

// The JSON value of a model literal: maps get text keys (ToStringKey), lists and maps are
// converted element by element.
Json ToStringMap(const dsl::expr::Value& value);
// The text of a map key: booleans, numbers and texts; any other key is a fault of the model.
std::string ToStringKey(const dsl::expr::Value& key);

// Builds schemas for one API, registering named types in `definitions`.
class SchemaBuilder {
 public:
  explicit SchemaBuilder(Definitions& definitions) : defs_(definitions) {}

  SchemaPtr TypeSchema(const dsl::DataType* type) { return TypeSchemaWithPrefix(type, ""); }
  SchemaPtr TypeSchemaWithPrefix(const dsl::DataType* type, const std::string& prefix);
  SchemaPtr AttributeTypeSchemaWithPrefix(const dsl::expr::AttributeExpr* attribute,
                                          const std::string& prefix);
  // Completes schema from the attribute: its type, then (unless it is a reference) default,
  // description and validations.
  SchemaPtr BuildAttributeSchema(SchemaPtr schema, const dsl::expr::AttributeExpr* attribute);
  std::string TypeRefWithPrefix(dsl::expr::CustomType* ut, const std::string& prefix);
  void GenerateTypeDefinitionWithName(dsl::expr::CustomType* ut, const std::string& type_name);
  // Gives the schema its document name (prefix and name; the model schema is renamed) unless its
  // name is already defined, defines it, and returns the reference.
  std::string ResultTypeRefWithPrefix(dsl::expr::CustomType* schema, const std::string& view,
                                      const std::string& prefix);
  void GenerateResultTypeDefinition(dsl::expr::CustomType* mt, const std::string& view);

 private:
  Definitions& defs_;
};

// Sets the attribute's validations on the schema. Required names are kept for object schemas
// only: a member the model marks required on itself is listed by its parent object instead.
void InitAttributeValidation(Schema& schema, const dsl::expr::AttributeExpr* attribute);

// Whether a member attribute marks itself required (the description reader's form).
bool MarksItselfRequired(const std::string& name, const dsl::expr::AttributeExpr* attribute);

}  // namespace vantor::openapi
