/*
 * Builds the go-pg model of an entity. ModelData::LoadFrom derives the name forms and domain
 * package, then assembles an arena object of fields. A leading tableName field carries a pg tag
 * naming the table and alias, and each top-level schema member follows as a copy carrying pg tags
 * for the key and arrays. That object is rendered as one Go struct definition. ModelFile writes it
 * under pkg/infrastructure/pg/models with the snake-case name.
 */
#include "korvo/domain/pg/model.h"

#include "codegen/golang/header.h"
#include "codegen/golang/types.h"
#include "korvo/files.h"
#include "korvo/domain/common/names.h"

namespace vantor::korvo::domain::pg {
namespace {

constexpr char kModelStruct[] = R"(type {{ .FirstUpperName }} {{ .Def }}
)";

}  // namespace

void ModelData::LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                         const std::string& parent_path, Arena& arena) {
  common::NameForms names = common::NameFormsOf(schema.Name());
  SnakeCaseName = names.SnakeCaseName;
  FirstLowerName = names.FirstLowerName;
  FirstUpperName = names.FirstUpperName;
  DomainPackage = common::DomainPackage(parent_path);
  DomainImportPath = common::DomainImportPath(project.Repository, parent_path);

  auto* fields = arena.New<dsl::expr::Object>();
  auto* table_name = arena.New<dsl::expr::AttributeExpr>(dsl::expr::String());
  table_name->Meta.emplace();
  // For example, order_item gives the tag values order_items and alias:order_item; the table name
  // is the snake name plus s.
  table_name->Meta->entries["struct:tag:pg"] = {SnakeCaseName + "s", "alias:" + SnakeCaseName};
  fields->Set("tableName", table_name);
  // Unlike the beego model, members are not flattened, so nested schemas stay single fields of the
  // domain's types.
  for (const dsl::expr::NamedAttributeExpr& m : common::SchemaObject(schema)) {
    dsl::expr::MetaExpr meta;
    // go-pg reads the first tag value as the column name: options follow a comma.
    if (m.Name == "id") meta.entries["struct:tag:pg"] = {",pk"};
    // Array members carry go-pg's array option as their only pg tag value.
    if (dsl::expr::IsArray(m.Attribute->Type)) meta.entries["struct:tag:pg"] = {",array"};
    fields->Set(m.Name, common::WithMeta(arena, m.Attribute, std::move(meta)));
  }
  codegen::NameScope scope;
  // The stack attribute wraps the fields object so GoTypeDef renders it as one struct, with nested
  // types qualified by DomainPackage.
  dsl::expr::AttributeExpr whole(fields);
  Def = codegen::golang::GoTypeDef(scope, &whole, false, true, DomainPackage);
}

codegen::File ModelFile(const ModelData& data) {
  codegen::Record r;
  r.Set("SnakeCaseName", data.SnakeCaseName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("Def", data.Def);
  return GoFile("pkg/infrastructure/pg/models/" + data.SnakeCaseName + ".go",
                       {codegen::golang::Header("pg model", "models",
                                                {codegen::golang::SimpleImport("time"),
                                                 codegen::golang::SimpleImport(data.DomainImportPath)}),
                        Section("model-struct", kModelStruct, std::move(r))});
}

}  // namespace vantor::korvo::domain::pg
