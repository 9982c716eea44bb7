/*
 * Builds the beego ORM model file for an entity: an init function registering the model with orm,
 * the struct itself, and a TableName method. ModelFields flattens the schema's object and gives
 * each leaf member a domain struct tag holding its Go field path. ModelFile renders the three
 * template sections from the one value made by data.ToValue().
 */
#include "korvo/domain/beego/model.h"

#include "codegen/golang/header.h"
#include "codegen/golang/types.h"
#include "dsl/expr/flatten.h"
#include "korvo/dependencies.h"
#include "korvo/domain/common/names.h"
#include "korvo/files.h"

namespace vantor::korvo::domain::beego {
namespace {

constexpr char kInitFunc[] = R"(func init() {
	orm.RegisterModel(new({{ .FirstUpperName }}))
}
)";

constexpr char kModelStruct[] = R"(type {{ .FirstUpperName }} {{ .Def }}
)";

// The table name is the model name as written plus "s".
constexpr char kTableNameFunc[] = R"(
func ({{ .FirstLowerName }} *{{ .FirstUpperName }}) TableName() string {
	return "{{ .FirstLowerName }}s"
}
)";

}  // namespace

dsl::expr::Object* ModelFields(const dsl::expr::SchemaExpr& schema, Arena& arena) {
  dsl::expr::Object flat;
  dsl::expr::FlatObject(&flat, &common::SchemaObject(schema));
  auto* fields = arena.New<dsl::expr::Object>();
  // One FieldPaths serves all members, so segments shared by many leaves are converted once.
  common::FieldPaths paths;
  for (const dsl::expr::NamedAttributeExpr& m : flat) {
    dsl::expr::MetaExpr meta;
    // For example, a dotted name shippingAddress.city gets the tag value
    // path(ShippingAddress.City).
    meta.entries["struct:tag:domain"] = {"path(" + paths.Of(m.Name) + ")"};
    // Only a member named exactly "id" is tagged as the orm primary key.
    if (m.Name == "id") meta.entries["struct:tag:orm"] = {"pk"};
    // Tags go on an arena copy, leaving the schema's shared attribute untouched; the copy lives as
    // long as the arena.
    fields->Set(m.Name, common::WithMeta(arena, m.Attribute, std::move(meta)));
  }
  return fields;
}

codegen::File ModelFile(const common::ModelData& data) {
  const codegen::Value value = data.ToValue();
  return GoFile(
      "pkg/infrastructure/beego/models/" + data.SnakeCaseName + ".go",
      {codegen::golang::Header(
           "beego model", "models",
           {codegen::golang::SimpleImport(kBeegoOrmPackage), codegen::golang::SimpleImport("time"),
            codegen::golang::SimpleImport(data.DomainImportPath)}),
       Section("init-func", kInitFunc, value), Section("model-struct", kModelStruct, value),
       Section("table-name-func", kTableNameFunc, value)});
}

}  // namespace vantor::korvo::domain::beego
