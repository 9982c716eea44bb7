/*
 * Flattens an object to its innermost members and describes each as a Scala field: its name,
 * attribute, type name without Option, whether it is optional and whether it is a datetime. Each
 * call allocates the flattened copy in the root's arena.
 */
#include "scala_service/common/fields.h"

#include "codegen/scala/types.h"
#include "dsl/expr/flatten.h"
#include "dsl/expr/types.h"

namespace vantor::scala_service::common {

namespace expr = dsl::expr;

std::vector<FlatField> FlatFields(expr::RootExpr& root, const expr::Object& object) {
  expr::Object* flat = root.arena().New<expr::Object>();
  expr::FlatObjectInMostName(flat, &object);
  std::vector<FlatField> fields;
  for (const expr::NamedAttributeExpr& member : *flat) {
    bool required = false;
    for (const expr::NamedAttributeExpr& top : object) {
      // Every top-level member is asked for each field, and any single one that lists the name
      // makes the field required.
      if (top.Attribute != nullptr && top.Attribute->IsRequired(member.Name)) required = true;
    }
    const dsl::DataType* type = member.Attribute ? member.Attribute->Type : nullptr;
    fields.push_back({member.Name, member.Attribute,
                      codegen::scala::ScalaMemberTypeName(member.Attribute), !required,
                      type != nullptr && type->Kind() == expr::DateTimeKind});
  }
  return fields;
}

}  // namespace vantor::scala_service::common
