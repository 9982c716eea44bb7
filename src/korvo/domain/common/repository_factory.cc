/*
 * Fills RepositoryFactoryData from a schema, project and parent path, and renders a framework's
 * factory source into a FactoryFunction named by FuncName. The template sees only FirstUpperName
 * and DomainModuleName. The import paths go into the function's import list, for the Go finalizer
 * to place.
 */
#include "korvo/domain/common/repository_factory.h"

#include <utility>

#include "korvo/domain/common/names.h"
#include "korvo/files.h"

namespace vantor::korvo::domain::common {

void RepositoryFactoryData::LoadFrom(const dsl::expr::SchemaExpr& schema,
                                     const dsl::expr::ProjectExpr& project,
                                     const std::string& parent_path) {
  FirstUpperName = NameFormsOf(schema.Name()).FirstUpperName;
  DomainModuleName = DomainPackage(parent_path);
  // For example, repository "app" and parent "order/item" give "app/pkg/domain/order/item" with
  // package item, while no parent gives "app/pkg/domain" and package domain.
  DomainImportPath = common::DomainImportPath(project.Repository, parent_path);
  ProjectRepository = project.Repository;
}

FactoryFunction RepositoryFactoryFunc(const RepositoryFactoryData& data, const char* source,
                                      codegen::golang::ImportSpec transaction) {
  codegen::Record r;
  r.Set("FirstUpperName", data.FirstUpperName).Set("DomainModuleName", data.DomainModuleName);
  return {data.FuncName(),
          Section("repository-factory-func", source, r),
          {std::move(transaction), codegen::golang::SimpleImport(data.DomainImportPath),
           codegen::golang::SimpleImport(data.ProjectRepository + "/pkg/infrastructure/repository")}};
}

}  // namespace vantor::korvo::domain::common
