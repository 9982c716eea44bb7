/*
 * Builds the fields of a method's input struct and refuses payloads that cannot give one. The
 * payload object is flattened into dotted leaf names, and each leaf is keyed by the segment after
 * its last dot. InputFields returns that keyed object, allocated in the caller's arena.
 * CheckInputFields throws for the payloads where this keying would merge two leaves or name a
 * field like a method of the struct.
 */
#include "go_service/input_fields.h"

#include <map>
#include <string>

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "dsl/expr/flatten.h"

namespace vantor::go_service {

dsl::expr::Object* InputFields(const dsl::expr::MethodExpr& method, Arena& arena) {
  dsl::expr::Object flat;
  // A payload type that is not an object leaves `flat` empty, so the result is an empty object
  // rather than null.
  if (const dsl::expr::Object* payload = dsl::expr::AsObject(method.Payload->Type)) {
    dsl::expr::FlatObject(&flat, payload);
  }
  auto* fields = arena.New<dsl::expr::Object>();
  for (const dsl::expr::NamedAttributeExpr& m : flat) {
    // For an undotted name, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept:
    // "address.city" -> "city", "city" -> "city".
    fields->Set(m.Name.substr(m.Name.rfind('.') + 1), m.Attribute);
  }
  return fields;
}

void CheckInputFields(const dsl::expr::MethodExpr& method) {
  const dsl::expr::Object* payload = dsl::expr::AsObject(method.Payload->Type);
  if (payload == nullptr) return;
  dsl::expr::Object flat;
  dsl::expr::FlatObject(&flat, payload);
  std::map<std::string, std::string> seen;  // innermost name -> dotted name
  for (const dsl::expr::NamedAttributeExpr& m : flat) {
    const std::string key = m.Name.substr(m.Name.rfind('.') + 1);
    // emplace keeps the first dotted name seen, so the message names that leaf and the current
    // one: "billing.city" then "shipping.city" both key to "city".
    auto [it, fresh] = seen.emplace(key, m.Name);
    if (!fresh) {
      throw Error("方法 " + method.Name + " 的payload 中 " + it->second + " 与 " + m.Name +
                  " 展开后同名，输入结构只能有一个字段 " + key + "，请修改描述中的名称");
    }
    const std::string field = codegen::golang::Goify(key, true);
    if (field == "Valid" || field == "ValidateCommand" || field == "ValidateQuery") {
      throw Error("方法 " + method.Name + " 的payload属性 " + m.Name + " 的字段名 " + field +
                  " 与输入结构的方法同名，请修改描述中的名称");
    }
  }
}

}  // namespace vantor::go_service
