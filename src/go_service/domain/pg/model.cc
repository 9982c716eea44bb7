/*
 * Builds the go-pg persistence model of an entity. ModelFields creates a fresh field object whose
 * first field, tableName, carries the table and alias tag. It then adds each top-level schema
 * member, tagged only where go-pg needs a primary key or array option. ModelFile renders those
 * fields, loaded into ModelData, as pkg/infrastructure/pg/models/<snake_case>.go.
 */
#include "go_service/domain/pg/model.h"

#include "codegen/golang/header.h"
#include "codegen/golang/types.h"
#include "go_service/files.h"
#include "go_service/names.h"
#include "go_service/type_templates.h"

namespace vantor::go_service::domain::pg {
bool IsPgArray(const dsl::DataType* type) {
  const dsl::expr::Array* array = dsl::expr::AsArray(type);
  // An array with an unknown element type is not treated as a PostgreSQL array.
  if (array == nullptr || array->ElemType == nullptr || array->ElemType->Type == nullptr) {
    return false;
  }
  const dsl::Kind kind = array->ElemType->Type->Kind();
  // This relies on the primitive kinds being declared contiguously from BooleanKind to
  // DateTimeKind. Objects, arrays and maps fall outside the range.
  return kind >= dsl::expr::BooleanKind && kind <= dsl::expr::DateTimeKind;
}

dsl::expr::Object* ModelFields(const dsl::expr::SchemaExpr& schema, Arena& arena) {
  const std::string snake_case_name = NameFormsOf(schema.Name()).SnakeCaseName;
  auto* fields = arena.New<dsl::expr::Object>();
  auto* table_name = arena.New<dsl::expr::AttributeExpr>(dsl::expr::String());
  table_name->Meta.emplace();
  // The table name is the snake-case name plus "s", and the alias is the snake-case name. For a
  // snake-case name "order", this gives table "orders" with alias "order".
  table_name->Meta->entries["struct:tag:pg"] = {snake_case_name + "s", "alias:" + snake_case_name};
  fields->Set("tableName", table_name);
  for (const dsl::expr::NamedAttributeExpr& m : SchemaObject(schema)) {
    // Each member gets a new MetaExpr, so the model fields carry only the pg tag and none of the
    // schema's other metadata.
    dsl::expr::MetaExpr meta;
    // go-pg reads the first tag value as the column name: options follow a comma.
    if (m.Name == "id") meta.entries["struct:tag:pg"] = {",pk"};
    // An array tag would replace the pk tag. This cannot happen for id, because CheckEntity
    // requires id to be int64.
    if (IsPgArray(m.Attribute->Type)) meta.entries["struct:tag:pg"] = {",array"};
    fields->Set(m.Name, WithMeta(arena, m.Attribute, std::move(meta)));
  }
  return fields;
}

codegen::File ModelFile(const common::ModelData& data) {
  return GoFile("pkg/infrastructure/pg/models/" + data.SnakeCaseName + ".go",
                {codegen::golang::Header("pg model", "models",
                                         {codegen::golang::SimpleImport("time"),
                                          ImportAs(data.DomainPackage, data.DomainImportPath)}),
                 Section("type-struct", kTypeStruct, data.ToValue())});
}

}  // namespace vantor::go_service::domain::pg
