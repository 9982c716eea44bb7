/*
 * Maps model data types to Go source text. GoTypeDef writes definitions, recursing through arrays,
 * maps and inline objects, whose fields StructDef writes one line per member. GoFullTypeName
 * writes names, asking the shared NameScope for each user type's name so repeated calls agree.
 * GoFullTypeRef and GoVar add "*" or "&" to types that are not raw structs. Missing or unmappable
 * types throw Fault.
 */
#include "codegen/golang/types.h"

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "dsl/expr/schema.h"

namespace vantor::codegen::golang {
namespace {

using dsl::expr::AttributeExpr;

// A null attribute yields a null type; GoTypeDef and GoFullTypeName turn that into a Fault.
const dsl::DataType* TypeOf(const AttributeExpr* att) { return att ? att->Type : nullptr; }

bool IsObjectLike(const AttributeExpr* att) { return dsl::expr::IsObject(TypeOf(att)); }

bool IsUserType(const dsl::DataType* type) {
  return type->Kind() == dsl::expr::SchemaKind || type->Kind() == dsl::expr::ResultSchemaKind;
}

[[noreturn]] void UnknownType(const dsl::DataType* type) {
  throw Fault("unknown data type " + dsl::expr::TypeLabel(type));
}

std::string StructDef(NameScope& scope, const AttributeExpr* att, const dsl::expr::Object& object,
                      bool ptr, bool use_default, const std::string& pkg) {
  std::string def = "struct {\n";
  for (const dsl::expr::NamedAttributeExpr& member : object) {
    const AttributeExpr* field = member.Attribute;
    def += "\t";
    // A non-empty description becomes a comment line above the field, and the field itself is
    // indented again with a tab.
    if (field && !field->Description.empty()) {
      def += Comment({field->Description}) + "\n\t";
    }
    const dsl::DataType* type = TypeOf(field);
    // A member becomes a pointer in three cases: its type is object-like, the parent reports it as
    // a primitive pointer, or ptr is set and it is a primitive other than any or bytes.
    bool pointer = IsObjectLike(field) || att->IsPrimitivePointer(member.Name, use_default) ||
                   (ptr && dsl::expr::IsPrimitive(type) && type->Kind() != dsl::expr::AnyKind &&
                    type->Kind() != dsl::expr::BytesKind);
    // The field line is name, optional "*", type, then tags; for example, "Identity *int64
    // `json:\"id\"`" for a renamed int64 with ptr set.
    def += GoifyAtt(field, member.Name, true) + " " + (pointer ? "*" : "") +
           GoTypeDef(scope, field, ptr, use_default, pkg) + AttributeTags(att, field) + "\n";
  }
  return def + "}";
}

}  // namespace

std::string GoNativeTypeName(const dsl::DataType* type) {
  if (dynamic_cast<const dsl::expr::Primitive*>(type)) {
    switch (type->Kind()) {
      case dsl::expr::BooleanKind:
        return "bool";
      case dsl::expr::IntKind:
        return "int";
      case dsl::expr::Int32Kind:
        return "int32";
      case dsl::expr::Int64Kind:
        return "int64";
      case dsl::expr::UIntKind:
        return "uint";
      case dsl::expr::UInt32Kind:
        return "uint32";
      case dsl::expr::UInt64Kind:
        return "uint64";
      case dsl::expr::Float32Kind:
        return "float32";
      case dsl::expr::Float64Kind:
        return "float64";
      case dsl::expr::StringKind:
        return "string";
      case dsl::expr::DateTimeKind:
        return "time.Time";
      case dsl::expr::BytesKind:
        return "[]byte";
      case dsl::expr::AnyKind:
        return "interface{}";
    }
  }
  throw Fault("cannot compute native Go type for " + dsl::expr::TypeLabel(type));
}

std::string GoTypeDef(NameScope& scope, const AttributeExpr* att, bool ptr, bool use_default,
                      const std::string& pkg) {
  const dsl::DataType* type = TypeOf(att);
  if (type == nullptr) UnknownType(type);
  // Primitives return here and never reach StructDef, so ptr has no effect on a bare primitive
  // attribute.
  if (dynamic_cast<const dsl::expr::Primitive*>(type)) return GoNativeTypeName(type);
  if (const auto* array = dynamic_cast<const dsl::expr::Array*>(type)) {
    // Object-like elements are pointers; an array of a schema gives "[]*User".
    return "[]" + std::string(IsObjectLike(array->ElemType) ? "*" : "") +
           GoTypeDef(scope, array->ElemType, ptr, use_default, pkg);
  }
  if (const auto* map = dynamic_cast<const dsl::expr::Map*>(type)) {
    return "map[" + std::string(IsObjectLike(map->KeyType) ? "*" : "") +
           GoTypeDef(scope, map->KeyType, ptr, use_default, pkg) + "]" +
           (IsObjectLike(map->ElemType) ? "*" : "") +
           GoTypeDef(scope, map->ElemType, ptr, use_default, pkg);
  }
  if (const auto* object = dynamic_cast<const dsl::expr::Object*>(type)) {
    return StructDef(scope, att, *object, ptr, use_default, pkg);
  }
  // Schemas and result schemas are written by name through the scope rather than expanded, and
  // qualified with pkg when it is given.
  if (IsUserType(type)) return GoFullTypeName(scope, att, pkg);
  UnknownType(type);
}

std::string GoTypeName(NameScope& scope, const AttributeExpr* att) {
  return GoFullTypeName(scope, att, "");
}

std::string GoFullTypeName(NameScope& scope, const AttributeExpr* att, const std::string& pkg) {
  const dsl::DataType* type = TypeOf(att);
  if (type == nullptr) UnknownType(type);
  // Unlike GoTypeDef, array elements and map parts go through GoFullTypeRef, which puts "*" before
  // any type that is not a raw struct.
  if (const auto* array = dynamic_cast<const dsl::expr::Array*>(type)) {
    return "[]" + GoFullTypeRef(scope, array->ElemType, pkg);
  }
  if (dynamic_cast<const dsl::expr::Primitive*>(type)) return GoNativeTypeName(type);
  if (dynamic_cast<const dsl::expr::Object*>(type)) return GoTypeDef(scope, att, false, false, pkg);
  if (const auto* map = dynamic_cast<const dsl::expr::Map*>(type)) {
    return "map[" + GoFullTypeRef(scope, map->KeyType, pkg) + "]" +
           GoFullTypeRef(scope, map->ElemType, pkg);
  }
  if (IsUserType(type)) {
    // The hash ties the name to the type, so a schema keeps its name across calls. Two schemas
    // whose Goify forms collide get distinct names.
    std::string name = scope.HashedUnique(type->Hash(), Goify(type->Name(), true));
    return pkg.empty() ? name : pkg + "." + name;
  }
  if (const auto* composite = dynamic_cast<const dsl::expr::CompositeExpr*>(type)) {
    return GoFullTypeName(scope, composite->Attribute(), pkg);
  }
  UnknownType(type);
}

bool IsRawStruct(const dsl::DataType* type) {
  // An inline Object counts as raw even though it is object-like; only named object-like types
  // such as schemas fail both tests.
  return dynamic_cast<const dsl::expr::Object*>(type) != nullptr || !dsl::expr::IsObject(type);
}

std::string GoTypeRef(NameScope& scope, const AttributeExpr* att) {
  return GoFullTypeRef(scope, att, "");
}

std::string GoFullTypeRef(NameScope& scope, const AttributeExpr* att, const std::string& pkg) {
  std::string name = GoFullTypeName(scope, att, pkg);
  return IsRawStruct(TypeOf(att)) ? name : "*" + name;
}

std::string GoVar(const std::string& var_name, const dsl::DataType* type) {
  return IsRawStruct(type) ? var_name : "&" + var_name;
}

std::string AttributeTags(const AttributeExpr* /*parent*/, const AttributeExpr* att) {
  static constexpr std::string_view kPrefix = "struct:tag:";
  if (att == nullptr || !att->Meta) return "";
  std::string tags;
  for (const auto& [key, values] : att->Meta->entries) {  // a std::map: keys in order
    // Only keys beginning with "struct:tag:" contribute; shorter keys also compare unequal and are
    // skipped.
    if (key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    std::string joined;
    // Values are joined with commas, empty ones included, so {"", "pk"} gives ",pk".
    for (size_t i = 0; i < values.size(); ++i) joined += (i ? "," : "") + values[i];
    tags += (tags.empty() ? "" : " ") + key.substr(kPrefix.size()) + ":\"" + joined + "\"";
  }
  return tags.empty() ? "" : " `" + tags + "`";
}

std::string GoifyAtt(const AttributeExpr* att, const std::string& name, bool upper) {
  if (att && att->Meta) {
    auto it = att->Meta->entries.find("struct:field:name");
    // Only the first value of the field-name entry is used. An entry with no values falls back to
    // the member name.
    if (it != att->Meta->entries.end() && !it->second.empty()) return Goify(it->second[0], upper);
  }
  return Goify(name, upper);
}

}  // namespace vantor::codegen::golang
