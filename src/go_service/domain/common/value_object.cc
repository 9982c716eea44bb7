/*
 * Writes a value object's domain struct file. LoadFrom records the schema's name forms and
 * description. It then renders the struct definition from a copy of the schema's members, each
 * tagged for JSON. ValueObjectFile puts that definition under the domain header at
 * DomainFolder(parent_path)/<snake_case_name>.go.
 */
#include "go_service/domain/common/value_object.h"

#include "codegen/golang/types.h"
#include "go_service/domain/common/entity.h"
#include "go_service/files.h"
#include "go_service/names.h"
#include "go_service/type_templates.h"

namespace vantor::go_service::domain::common {
void ValueObjectData::LoadFrom(const dsl::expr::SchemaExpr& schema, Arena& arena) {
  NameForms names = NameFormsOf(schema.Name());
  SnakeCaseName = names.SnakeCaseName;
  FirstLowerName = names.FirstLowerName;
  FirstUpperName = names.FirstUpperName;
  Description = schema.Attribute()->Description;

  // The tagged members are placed in a new object allocated in the root's arena, so the object
  // outlives this call.
  auto* tagged = arena.New<dsl::expr::Object>();
  for (const dsl::expr::NamedAttributeExpr& m : SchemaObject(schema)) {
    // A member without metadata starts from an empty MetaExpr. Any existing json tag entry is
    // replaced by the member name in camel case.
    dsl::expr::MetaExpr meta = m.Attribute->Meta.value_or(dsl::expr::MetaExpr{});
    meta.entries["struct:tag:json"] = {codegen::CamelCase(m.Name, false)};
    tagged->Set(m.Name, WithMeta(arena, m.Attribute, std::move(meta)));
  }
  // A fresh NameScope and a local AttributeExpr are enough here, because only the rendered string
  // is kept in Def.
  codegen::NameScope scope;
  dsl::expr::AttributeExpr whole(tagged);
  Def = codegen::golang::GoTypeDef(scope, &whole, false, true);
}

codegen::File ValueObjectFile(const ValueObjectData& data, const std::string& parent_path,
                              const Settings& settings) {
  codegen::Record r;
  r.Set("SnakeCaseName", data.SnakeCaseName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("Description", data.Description)
      .Set("Def", data.Def);
  return GoFile(DomainFolder(parent_path) + "/" + data.SnakeCaseName + ".go",
                {DomainHeader("value object", parent_path, settings),
                 Section("domain-struct", kDomainStruct, std::move(r))});
}

}  // namespace vantor::go_service::domain::common
