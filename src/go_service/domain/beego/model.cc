#include "go_service/domain/beego/model.h"

#include "codegen/golang/header.h"
#include "codegen/golang/types.h"
#include "codegen/template_registry.h"
#include "dsl/expr/flatten.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"
#include "go_service/names.h"
#include "go_service/type_templates.h"

namespace vantor::go_service::domain::beego {
namespace {

constexpr char kInitFunc[] = R"(func init() {
	orm.RegisterModel(new({{ .FirstUpperName }}))
}
)";
VANTOR_BUILTIN_TEMPLATE(kInitFunc, "go/init-func",
                        "beego ORM model: init registering the model with the ORM");

// The table name is the model name as written plus "s".
constexpr char kTableNameFunc[] = R"(
func ({{ .VarName }} *{{ .FirstUpperName }}) TableName() string {
	return "{{ .FirstLowerName }}s"
}
)";
VANTOR_BUILTIN_TEMPLATE(kTableNameFunc, "go/table-name-func",
                        "beego ORM model: TableName, the model's table");

}  // namespace

dsl::expr::Object* ModelFields(const dsl::expr::SchemaExpr& schema, Arena& arena) {
  dsl::expr::Object flat;
  dsl::expr::FlatObject(&flat, &SchemaObject(schema));
  auto* fields = arena.New<dsl::expr::Object>();
  FieldPaths paths;
  for (const dsl::expr::NamedAttributeExpr& m : flat) {
    dsl::expr::MetaExpr meta;
    meta.entries["struct:tag:domain"] = {"path(" + paths.Of(m.Name) + ")"};
    if (m.Name == "id") {
      // An integer key is the table's auto-increment column: without "auto", beego ORM inserts
      // the zero id of every new entity and the second insert hits a duplicate key.
      const dsl::DataType* id_type = m.Attribute->Type;
      const bool integer = id_type != nullptr && id_type->Kind() >= dsl::expr::IntKind &&
                           id_type->Kind() <= dsl::expr::UInt64Kind;
      meta.entries["struct:tag:orm"] = {integer ? "pk;auto" : "pk"};
    }
    // beego ORM refuses slice, map and struct fields when the model is registered: such a value
    // is kept whole as JSON in a text column, which the model transforms encode and decode.
    const dsl::DataType* type = m.Attribute->Type;
    const bool as_json = type != nullptr && (type->Kind() == dsl::expr::ArrayKind ||
                                             type->Kind() == dsl::expr::MapKind ||
                                             dsl::expr::AsObject(type) != nullptr);
    if (as_json) {
      meta.entries["struct:tag:domain"].push_back("json");
      meta.entries["struct:tag:orm"] = {"type(text)"};
    }
    // beego ORM writes a zero time as NULL, which a NOT NULL column (its default) refuses.
    if (type != nullptr && type->Kind() == dsl::expr::DateTimeKind) {
      meta.entries["struct:tag:orm"] = {"null"};
    }
    dsl::expr::AttributeExpr* field = WithMeta(arena, m.Attribute, std::move(meta));
    if (as_json) field->Type = dsl::expr::String();
    fields->Set(m.Name, field);
  }
  return fields;
}

codegen::File ModelFile(const common::ModelData& data) {
  const codegen::Value value = data.ToValue();
  return GoFile("pkg/infrastructure/beego/models/" + data.SnakeCaseName + ".go",
                {codegen::golang::Header("beego model", "models",
                                         {codegen::golang::SimpleImport(kBeegoOrmPackage),
                                          codegen::golang::SimpleImport("time"),
                                          ImportAs(data.DomainPackage, data.DomainImportPath)}),
                 Section("init-func", kInitFunc, value), Section("type-struct", kTypeStruct, value),
                 Section("table-name-func", kTableNameFunc, value)});
}

}  // namespace vantor::go_service::domain::beego
