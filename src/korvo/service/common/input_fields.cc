/*
 * Builds the input fields into an object owned by the caller's arena, so the result lives as long
 * as the arena.
 */
#include "korvo/service/common/input_fields.h"

#include "dsl/expr/flatten.h"

namespace vantor::korvo::service::common {

dsl::expr::Object* InputFields(const dsl::expr::MethodExpr& method, Arena& arena) {
  dsl::expr::Object flat;
  if (const dsl::expr::Object* payload = dsl::expr::AsObject(method.Payload->Type)) {
    dsl::expr::FlatObject(&flat, payload);
  }
  auto* fields = arena.New<dsl::expr::Object>();
  for (const dsl::expr::NamedAttributeExpr& m : flat) {
    // With no dot, rfind gives npos and npos + 1 wraps to 0, keeping the whole name; "a.b.city"
    // gives "city".
    fields->Set(m.Name.substr(m.Name.rfind('.') + 1), m.Attribute);
  }
  return fields;
}

}  // namespace vantor::korvo::service::common
