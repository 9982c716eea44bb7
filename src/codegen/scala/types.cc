/*
 * Maps model attribute types to Scala type text. TypeDef is the one recursive walk behind
 * ScalaTypeDef and ScalaMemberTypeDef. Primitives and user types get Option by IsRequired and the
 * force flags, arrays and maps recurse with force_no_option for their parts, and objects become a
 * parameter list at the top or their value-object name below it. ScalaMemberTypeName is a separate
 * walk that never adds Option and falls back to the name table.
 */
#include "codegen/scala/types.h"

#include "base/error.h"
#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "dsl/expr/schema.h"

namespace vantor::codegen::scala {
namespace {

namespace expr = dsl::expr;

bool IsUserType(const dsl::DataType* type) {
  return type->Kind() == expr::SchemaKind || type->Kind() == expr::ResultSchemaKind;
}

// Plain or Option[...] by the rule every non-collection type follows.
std::string Optional(const std::string& type, const expr::AttributeExpr* att, bool force_no_option,
                     bool force_option) {
  // force_no_option wins over force_option: with both true, the plain type is returned.
  if (force_no_option || (!force_option && IsRequired(att))) return type;
  return "Option[" + type + "]";
}

// `name` is the member the attribute belongs to (empty at the top): an object there is the value
// object of that name.
std::string TypeDef(const expr::AttributeExpr* att, const std::string& name, bool force_no_option,
                    bool force_option) {
  const dsl::DataType* type = att ? att->Type : nullptr;
  // A null or untyped attribute lands here; TypeLabel of a null type reads "<nil>".
  if (type == nullptr) throw Fault("unknown data type " + dsl::expr::TypeLabel(type));
  if (dynamic_cast<const expr::Primitive*>(type)) {
    return Optional(ScalaNativeTypeName(type), att, force_no_option, force_option);
  }
  if (IsUserType(type)) {
    return Optional(ScalaTypeName(att), att, force_no_option, force_option);
  }
  if (const auto* array = dynamic_cast<const expr::Array*>(type)) {
    // Elements are always plain: the recursion passes force_no_option true and force_option false.
    const std::string elem = "List[" + TypeDef(array->ElemType, name, true, false) + "]";
    // force_no_option is not consulted here, so an optional array keeps its Option even when
    // forced plain.
    if (force_option || !IsRequired(att)) return "Option[" + elem + "]";
    return elem;
  }
  if (const auto* map = dynamic_cast<const expr::Map*>(type)) {
    const std::string def = "Map[" + TypeDef(map->KeyType, name, true, false) + "," +
                            TypeDef(map->ElemType, name, true, false) + "]";
    // Maps follow only IsRequired and ignore both force flags; for example, a required map with
    // force_option stays Map[String,Int].
    return IsRequired(att) ? def : "Option[" + def + "]";
  }
  if (const auto* object = dynamic_cast<const expr::Object*>(type)) {
    // Below the top level, for example under member "home_address", the object is written as its
    // value-object name, HomeAddress.
    if (!name.empty()) {
      return Optional(Ident(CamelCase(name, true)), att, force_no_option, force_option);
    }
    std::string def = "(";
    // Each member adds "\n\t", its name, ": ", its type and a comma; the force flags pass down, so
    // force_option makes every member optional.
    for (const expr::NamedAttributeExpr& member : *object) {
      def += "\n\t" + Ident(member.Name) + ": " +
             TypeDef(member.Attribute, member.Name, force_no_option, force_option) + ",";
    }
    return def + "\n)";
  }
  throw Fault("unknown data type " + dsl::expr::TypeLabel(type));
}

}  // namespace

bool IsRequired(const expr::AttributeExpr* att) {
  // Any non-empty Required list counts; which names it lists is not examined.
  return att && att->Validation && !att->Validation->Required.empty();
}

std::string ScalaNativeTypeName(const dsl::DataType* type) {
  if (dynamic_cast<const expr::Primitive*>(type)) {
    switch (type->Kind()) {
      case expr::BooleanKind:
        return "Boolean";
      case expr::IntKind:
      case expr::Int32Kind:
      case expr::UIntKind:
      case expr::UInt32Kind:
        return "Int";
      case expr::Int64Kind:
      case expr::UInt64Kind:
        return "Long";
      case expr::Float32Kind:
        return "Float";
      case expr::Float64Kind:
        return "Double";
      case expr::StringKind:
      case expr::DateTimeKind:
        return "String";
      case expr::BytesKind:
        return "Array[Byte]";
      case expr::AnyKind:
        return "Any";
    }
  }
  // Reached for non-primitive types, and for any primitive kind the switch does not list.
  throw Fault("cannot compute native Scala type for " + dsl::expr::TypeLabel(type));
}

std::string ScalaTypeDef(const expr::AttributeExpr* att, bool /*ptr*/, bool /*use_default*/,
                         bool force_no_option, bool force_option) {
  return TypeDef(att, "", force_no_option, force_option);
}

std::string ScalaMemberTypeDef(const expr::AttributeExpr* att, const std::string& name,
                               bool force_no_option, bool force_option) {
  return TypeDef(att, name, force_no_option, force_option);
}

std::string ScalaTypeName(const expr::AttributeExpr* att) {
  const dsl::DataType* type = att ? att->Type : nullptr;
  if (const auto* composite = dynamic_cast<const expr::CompositeExpr*>(type)) {
    // Unwraps composites until a non-composite type is reached.
    return ScalaTypeName(composite->Attribute());
  }
  if (type != nullptr && IsUserType(type)) return Ident(CamelCase(type->Name(), true));
  // Primitives, arrays, maps, objects and null give the empty name.
  return "";
}

std::string ScalaNativeTypeNameFromAttributeTypeName(const std::string& name) {
  if (name == "array") return "List[String]";
  if (name == "int" || name == "int32" || name == "uint" || name == "uint32") return "Int";
  if (name == "int64" || name == "uint64") return "Long";
  if (name == "float32") return "Float";
  if (name == "float64") return "Double";
  if (name == "datetime") return "String";
  if (name == "bytes") return "Array[Byte]";
  // Other names go through CamelCase and Ident, so "order_item" gives OrderItem, "string" gives
  // String and "2fa" gives `2fa`.
  return Ident(CamelCase(name, true));
}

std::string ScalaMemberTypeName(const expr::AttributeExpr* att) {
  const dsl::DataType* type = att ? att->Type : nullptr;
  if (type == nullptr) throw Fault("unknown data type " + dsl::expr::TypeLabel(type));
  if (const auto* array = dynamic_cast<const expr::Array*>(type)) {
    return "List[" + ScalaMemberTypeName(array->ElemType) + "]";
  }
  if (const auto* map = dynamic_cast<const expr::Map*>(type)) {
    return "Map[" + ScalaMemberTypeName(map->KeyType) + ", " + ScalaMemberTypeName(map->ElemType) +
           "]";
  }
  // Inline objects have no name here and are written as Any.
  if (dynamic_cast<const expr::Object*>(type)) return "Any";
  return ScalaNativeTypeNameFromAttributeTypeName(type->Name());
}

}  // namespace vantor::codegen::scala
