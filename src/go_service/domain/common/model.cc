/*
 * ModelData::LoadFrom fills the model's name forms, its domain qualifier and import path, and its
 * struct definition. The definition is rendered from the fields object that the framework already
 * tagged. ToValue exposes the names and Def to the model file's templates.
 */
#include "go_service/domain/common/model.h"

#include "codegen/golang/types.h"
#include "codegen/naming.h"
#include "go_service/names.h"

namespace vantor::go_service::domain::common {

void ModelData::LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                         const std::string& parent_path, dsl::expr::Object* fields) {
  NameForms names = NameFormsOf(schema.Name());
  SnakeCaseName = names.SnakeCaseName;
  FirstLowerName = names.FirstLowerName;
  VarName = names.VarName;
  FirstUpperName = names.FirstUpperName;
  DomainPackage = DomainQualifier(parent_path);
  DomainImportPath = go_service::DomainImportPath(project.Repository, parent_path);
  codegen::NameScope scope;
  dsl::expr::AttributeExpr whole(fields);
  // Passing DomainPackage makes nested schema types render qualified by the domain package, so the
  // model refers to the domain's own types.
  Def = codegen::golang::GoTypeDef(scope, &whole, false, true, DomainPackage);
}

codegen::Value ModelData::ToValue() const {
  // The qualifier and import path are left out of the value because the file builder that imports
  // the domain package uses them directly.
  codegen::Record r;
  r.Set("SnakeCaseName", SnakeCaseName)
      .Set("FirstLowerName", FirstLowerName)
      .Set("VarName", VarName)
      .Set("FirstUpperName", FirstUpperName)
      .Set("Def", Def);
  return r;
}

}  // namespace vantor::go_service::domain::common
