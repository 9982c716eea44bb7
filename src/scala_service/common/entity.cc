/*
 * Produces Scala source text for a service's entity: the id type, the parameter list of flattened
 * payloads, zero values, and expressions that build or update the entity case class. Building runs
 * EntityConstruction, then Arguments, then MemberValue. MemberValue calls back into Arguments for
 * each value object member, so nested case classes are written with deeper indentation. Values
 * come from a map of given expressions keyed by member name, and Adapt converts each one to the
 * member's Scala type. A member with no usable given value falls back to ZeroValue. UpdateLines
 * uses the same Adapt to write copy-based updates, either for top-level members or for members one
 * value object deep.
 */
#include "scala_service/common/entity.h"

#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "codegen/scala/types.h"
#include "dsl/expr/types.h"
#include "scala_service/common/model.h"

namespace vantor::scala_service::common {
namespace {

namespace expr = dsl::expr;
using codegen::scala::Ident;

// rfind at position 0 is a prefix test: it is true only when the text starts with "Option[".
bool IsOption(const std::string& type) { return type.rfind("Option[", 0) == 0; }

std::string Inner(const std::string& type) {
  // Strips the 7 characters of "Option[" and the closing "]". For "Option[Long]" (size 12),
  // substr(7, 4) gives "Long". Text that is not an Option comes back unchanged.
  return IsOption(type) ? type.substr(7, type.size() - 8) : type;
}

std::string MemberType(const expr::NamedAttributeExpr& member) {
  // The member's full Scala type with both flags off, the same call FlatMemberType makes for a
  // payload that is not all-optional.
  return codegen::scala::ScalaMemberTypeDef(member.Attribute, member.Name, false, false);
}

// The object of a member that holds a value object (not through an array), or null.
const expr::Object* ValueObject(const expr::NamedAttributeExpr& member) {
  const dsl::DataType* type = member.Attribute ? member.Attribute->Type : nullptr;
  // A member whose type is an array gives null, so a list of value objects is never built here and
  // falls to its zero value.
  if (type == nullptr || expr::AsArray(type) != nullptr) return nullptr;
  return expr::AsObject(type);
}

// Recursive: true when a member of `object`, or of a value object nested in it at any depth, has a
// given value under its name.
bool AnyGiven(const expr::Object& object, const std::map<std::string, Given>& given) {
  for (const expr::NamedAttributeExpr& member : object) {
    if (given.count(member.Name)) return true;
    const expr::Object* inner = ValueObject(member);
    if (inner != nullptr && AnyGiven(*inner, given)) return true;
  }
  return false;
}

std::string Arguments(const expr::Object& object, const std::map<std::string, Given>& given,
                      const std::string& indent);

std::string MemberValue(const expr::NamedAttributeExpr& member,
                        const std::map<std::string, Given>& given, const std::string& indent) {
  const std::string type = MemberType(member);
  auto found = given.find(member.Name);
  if (found != given.end()) {
    // When Adapt cannot convert, it returns "". The member then falls through to being built or to
    // its zero value, instead of taking a mistyped argument.
    const std::string value = Adapt(found->second.Expression, found->second.Type, type);
    if (!value.empty()) return value;
  }
  if (const expr::Object* inner = ValueObject(member)) {
    // A required value object is always built, even with nothing given, so its members all take
    // zero values. An optional one is built only when something inside it is given, and otherwise
    // stays None.
    if (AnyGiven(*inner, given) || !IsOption(type)) {
      // For example, "Option[Address]" with a given street becomes "Some(Address(" plus the
      // arguments indented two more spaces plus "))".
      const std::string built = Inner(type) + "(" + Arguments(*inner, given, indent + "  ") + ")";
      return IsOption(type) ? "Some(" + built + ")" : built;
    }
  }
  return ZeroValue(type);
}

std::string Arguments(const expr::Object& object, const std::map<std::string, Given>& given,
                      const std::string& indent) {
  std::string args;
  for (const expr::NamedAttributeExpr& member : object) {
    // The first argument starts with "\n" and later ones with ",\n", so there is no trailing
    // comma. Members a and b with indent "  " give "\n  a = x,\n  b = y".
    args += (args.empty() ? "\n" : ",\n") + indent + Ident(member.Name) + " = " +
            MemberValue(member, given, indent);
  }
  return args;
}

}  // namespace

std::string IdType(expr::RootExpr& root, const expr::ServiceExpr& service) {
  const std::string id = service.Name + "Id";
  for (const expr::MethodExpr* method : service.Methods) {
    // FlatPayload throws a Fault when a method's payload is not an object. Each call also
    // allocates a new flattened object in the root's arena.
    const expr::Object* flat = FlatPayload(root, *method);
    // Methods are scanned in order, and the first flattened payload holding the id member decides
    // its type.
    if (const expr::AttributeExpr* att = flat->Attribute(id)) {
      return codegen::scala::ScalaMemberTypeDef(att, id, true, false);
    }
  }
  return "String";
}

std::string FlatMemberType(const expr::NamedAttributeExpr& member, bool all_optional,
                           const std::string& id) {
  // The id member keeps its declared type even when all_optional is set.
  return codegen::scala::ScalaMemberTypeDef(member.Attribute, member.Name, false,
                                            all_optional && member.Name != id);
}

std::string PlainType(const std::string& type) { return Inner(type); }

std::string FlatDef(const expr::Object& flat, bool all_optional, const std::string& id) {
  std::string def = "(";
  for (const expr::NamedAttributeExpr& member : flat) {
    // Every line, the last included, ends with a comma, e.g. "(\n\tname: String,\n\tage: Int,\n)".
    // Scala accepts this trailing comma because the ")" follows on a new line.
    def += "\n\t" + Ident(member.Name) + ": " + FlatMemberType(member, all_optional, id) + ",";
  }
  return def + "\n)";
}

std::string NewIdExpression(const std::string& id_type) {
  if (id_type == "Long")
    return "(java.util.UUID.randomUUID().getMostSignificantBits & Long.MaxValue)";
  // nextInt(Int.MaxValue) yields a value from 0 to Int.MaxValue - 1.
  if (id_type == "Int") return "scala.util.Random.nextInt(Int.MaxValue)";
  return "java.util.UUID.randomUUID().toString";
}

std::string ZeroValue(const std::string& type) {
  // Option is checked first, so "Option[Int]" gives None rather than 0.
  if (IsOption(type)) return "None";
  if (type == "String") return "\"\"";
  // The literal 0 also serves Double and Float, through Scala's numeric widening.
  if (type == "Int" || type == "Long" || type == "Double" || type == "Float") return "0";
  if (type == "Boolean") return "false";
  if (type == "Array[Byte]") return "Array.emptyByteArray";
  if (type.rfind("List[", 0) == 0) return "List.empty";
  if (type.rfind("Map[", 0) == 0) return "Map.empty";
  return "\"\"";
}

std::string EntityIdMember(const expr::Object& entity, const std::string& svc) {
  // svc + "Id" wins over "id" when both exist. "" tells callers that the entity has no id member.
  if (entity.Attribute(svc + "Id") != nullptr) return svc + "Id";
  if (entity.Attribute("id") != nullptr) return "id";
  return "";
}

std::string EntityIdText(const expr::Object& entity, const std::string& svc,
                         const std::string& value) {
  const std::string member = EntityIdMember(entity, svc);
  if (member.empty()) return "";
  const std::string read = value + "." + Ident(member);
  // The member's type picks the conversion. With value "state" and a Long member "orderId", the
  // result is "state.orderId.toString". An Option member maps to its text and gives "" for None.
  for (const expr::NamedAttributeExpr& m : entity) {
    if (m.Name != member) continue;
    const std::string type = MemberType(m);
    if (type == "String") return read;
    if (IsOption(type)) return read + ".map(_.toString).getOrElse(\"\")";
  }
  return read + ".toString";
}

std::string DomainImport(const Layout& layout, const std::string& schema) {
  return layout.Package("domain") + "." + Ident(codegen::CamelCase(schema, true)) + "._";
}

// The rules are tried in order. Adapt("x", "Int", "Option[Int]") gives "Some(x)". Adapt("x",
// "Option[Long]", "Long") gives "x.getOrElse(0)". Adapt("x", "Int", "Option[String]") gives
// "Some(x.toString)".
std::string Adapt(const std::string& expression, const std::string& from, const std::string& to) {
  if (from == to) return expression;
  if (to == "Option[" + from + "]") return "Some(" + expression + ")";
  if (from == "Option[" + to + "]") return expression + ".getOrElse(" + ZeroValue(to) + ")";
  if (to == "String" && (from == "Long" || from == "Int")) return expression + ".toString";
  if (to == "Option[String]" && (from == "Long" || from == "Int")) {
    return "Some(" + expression + ".toString)";
  }
  return "";
}

std::string EntityConstruction(const std::string& type, const expr::Object& entity,
                               const std::map<std::string, Given>& given,
                               const std::string& indent) {
  return type + "(" + Arguments(entity, given, indent) + ")";
}

std::vector<std::string> UpdateLines(const expr::Object& entity,
                                     const std::vector<std::pair<std::string, std::string>>& params,
                                     const std::string& updated) {
  std::vector<std::string> lines;
  // For each parameter, the entity's members are scanned in order. The first member that is the
  // parameter itself, or a value object holding a field of that name, decides the line, and the
  // scan stops there.
  for (const auto& [name, plain] : params) {
    const std::string value = Ident(name);
    for (const expr::NamedAttributeExpr& member : entity) {
      const std::string type = MemberType(member);
      if (member.Name == name) {
        const std::string adapted = Adapt(value, plain, type);
        // A parameter that cannot be converted is dropped entirely; later members are not tried.
        if (adapted.empty()) break;
        // Parameters are Options in the generated method, so the change applies only when one is
        // Some. With name "email", plain "String", a member of type "Option[String]" and updated
        // "s", the line is "email.foreach(email => s = s.copy(email = Some(email)))".
        lines.push_back(value + ".foreach(" + value + " => " + updated + " = " + updated +
                        ".copy(" + Ident(name) + " = " + adapted + "))");
        break;
      }
      const expr::Object* inner = ValueObject(member);
      const expr::AttributeExpr* field = inner ? inner->Attribute(name) : nullptr;
      if (field == nullptr) continue;
      const std::string adapted =
          Adapt(value, plain, codegen::scala::ScalaMemberTypeDef(field, name, false, false));
      if (adapted.empty()) break;
      const std::string holder = updated + "." + Ident(member.Name);
      // An optional value object is changed through map, so a None holder stays None and the
      // update to its field has no effect.
      const std::string changed =
          IsOption(type) ? holder + ".map(_.copy(" + Ident(name) + " = " + adapted + "))"
                         : holder + ".copy(" + Ident(name) + " = " + adapted + ")";
      lines.push_back(value + ".foreach(" + value + " => " + updated + " = " + updated + ".copy(" +
                      Ident(member.Name) + " = " + changed + "))");
      break;
    }
  }
  return lines;
}

}  // namespace vantor::scala_service::common
