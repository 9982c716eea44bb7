/*
 * Looks up the schemas and services the generators need, flattens method payloads, and checks that
 * names can appear in Scala code. A lookup failure throws Error with a message that names the
 * missing item and lists those that exist. Shapes that the model reader rules out, such as a
 * schema or payload that is not an object, raise Fault instead. CheckMemberNames walks the type
 * graph with an explicit stack and a set of types already seen, so shared or recursive types are
 * checked once and the walk ends.
 */
#include "scala_service/common/model.h"

#include <set>
#include <vector>

#include "base/error.h"
#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "dsl/expr/flatten.h"

namespace vantor::scala_service::common {
namespace {

namespace expr = dsl::expr;
using codegen::Printable;

template <typename T, typename NameOf>
std::string ListNames(const std::vector<T*>& items, NameOf name_of) {
  std::string names;
  // Names are joined with ", ", and an empty list gives a fixed placeholder text instead of
  // nothing.
  for (const T* item : items) names += (names.empty() ? "" : ", ") + Printable(name_of(item));
  return names.empty() ? "（无）" : names;
}

void CheckTypeName(const std::string& name, const std::string& where) {
  // The upper-camel form is the one that becomes a Scala type name, so it is that form which must
  // be quotable.
  const std::string camel = codegen::CamelCase(name, true);
  codegen::scala::RequireQuotable(where + "的名称 \"" + Printable(name) + "\" 对应的Scala类型名",
                                  camel);
}

}  // namespace

const expr::SchemaExpr& FindSchema(const expr::RootExpr& root, const std::string& name,
                                   const std::string& what) {
  // root.Schema may find a custom type that is not a SchemaExpr; the cast turns that into null,
  // and it is reported as not found.
  const auto* schema = dynamic_cast<const expr::SchemaExpr*>(root.Schema(name));
  if (schema == nullptr) {
    throw Error("找不到名为" + Printable(name) + "的schema，无法生成" + what +
                "；描述中的schema有：" +
                ListNames(root.Schemas, [](const expr::CustomType* s) { return s->Name(); }));
  }
  return *schema;
}

const expr::ServiceExpr& FindService(const expr::RootExpr& root, const std::string& name,
                                     const std::string& what) {
  const expr::ServiceExpr* service = root.Service(name);
  if (service == nullptr) {
    throw Error("找不到名为" + Printable(name) + "的服务，无法生成" + what + "；描述中的服务有：" +
                ListNames(root.Services, [](const expr::ServiceExpr* s) { return s->Name; }));
  }
  return *service;
}

const expr::Object& SchemaObject(const expr::SchemaExpr& schema, const std::string& what) {
  const expr::Object* object =
      expr::AsObject(schema.Attribute() ? schema.Attribute()->Type : nullptr);
  // The reader makes every schema an object.
  if (object == nullptr) {
    throw Fault("schema " + Printable(schema.Name()) + " 的类型不是对象，无法生成" + what);
  }
  return *object;
}

std::string SchemaDescription(const expr::SchemaExpr& schema) {
  return schema.Attribute() ? schema.Attribute()->Description : "";
}

expr::Object* FlatPayload(expr::RootExpr& root, const expr::MethodExpr& method) {
  // A missing payload attribute counts as "not an object" and leads to the Fault below.
  const expr::Object* payload = expr::AsObject(method.Payload ? method.Payload->Type : nullptr);
  // The reader gives every method a payload object (empty when the file lists none).
  if (payload == nullptr) {
    const std::string service = method.Service ? method.Service->Name : "";
    throw Fault("服务 " + Printable(service) + " 的方法 " + Printable(method.Name) +
                " 的payload不是对象，无法生成它的Scala代码");
  }
  // Every call allocates a new flattened object in the arena, even for the same method.
  expr::Object* flat = root.arena().New<expr::Object>();
  expr::FlatObjectInMostName(flat, payload);
  return flat;
}

std::string MethodTypeName(const expr::MethodExpr& method) {
  return codegen::CamelCase(method.Type, true);
}

void CheckServiceNames(const expr::ServiceExpr& service) {
  codegen::scala::RequireWord("服务名称", service.Name);
  // The method name, then its type, then its payload members are checked, and the first bad name
  // throws.
  for (const expr::MethodExpr* method : service.Methods) {
    codegen::scala::RequireWord("服务 " + service.Name + " 的方法名称", method->Name);
    codegen::scala::RequireWord("服务 " + service.Name + " 的方法 " + method->Name + " 的类型",
                                method->Type);
    // A payload that is not an object is skipped here, while FlatPayload raises a Fault for it.
    if (const expr::Object* payload =
            expr::AsObject(method->Payload ? method->Payload->Type : nullptr)) {
      CheckMemberNames(*payload, "服务 " + service.Name + " 的方法 " + method->Name + " 的payload");
    }
  }
}

void CheckSchemaName(const expr::SchemaExpr& schema) {
  codegen::scala::RequireWord("schema名称", schema.Name());
}

void CheckSchema(const expr::SchemaExpr& schema, const std::string& what) {
  CheckSchemaName(schema);
  CheckMemberNames(SchemaObject(schema, what), "schema " + schema.Name());
}

void CheckMemberNames(const expr::Object& object, const std::string& where) {
  std::set<const dsl::DataType*> seen;
  // Each entry pairs a type with the description of whose members it holds; that description goes
  // into the error messages.
  std::vector<std::pair<const dsl::DataType*, std::string>> todo = {{&object, where}};
  while (!todo.empty()) {
    auto [type, owner] = todo.back();
    todo.pop_back();
    // Visited types are keyed by pointer, so a type reached twice is checked only once and cycles
    // end.
    if (type == nullptr || !seen.insert(type).second) continue;
    auto push_attribute = [&todo](const expr::AttributeExpr* att, const std::string& whose) {
      if (att != nullptr) todo.emplace_back(att->Type, whose);
    };
    if (const auto* array = dynamic_cast<const expr::Array*>(type)) {
      // Arrays and maps add no name of their own; their element and key types keep the current
      // owner.
      push_attribute(array->ElemType, owner);
    } else if (const auto* map = dynamic_cast<const expr::Map*>(type)) {
      push_attribute(map->KeyType, owner);
      push_attribute(map->ElemType, owner);
    } else if (const auto* user = dynamic_cast<const expr::CustomType*>(type)) {
      CheckTypeName(user->Name(), "schema " + Printable(user->Name()));
      // A user type's name is checked, and its attribute is pushed with that schema as the new
      // owner.
      push_attribute(user->Attribute(), "schema " + Printable(user->Name()));
    } else if (const auto* members = dynamic_cast<const expr::Object*>(type)) {
      for (const expr::NamedAttributeExpr& member : *members) {
        const std::string whose = owner + "中的属性";
        // Each member name is checked twice: once as written, where it must be quotable, and once
        // in its CamelCase form.
        codegen::scala::RequireQuotable(whose + "名称", member.Name);
        CheckTypeName(member.Name, whose);
        push_attribute(member.Attribute, owner);
      }
    }
  }
}

}  // namespace vantor::scala_service::common
