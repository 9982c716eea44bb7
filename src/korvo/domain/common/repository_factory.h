#pragma once
// The repository factory function appended to pkg/application/factory/repository.go. Frameworks
// differ only in the function's text and where its transaction context type comes from.
#include <string>

#include "codegen/golang/import_spec.h"
#include "dsl/expr/root.h"
#include "korvo/domain/common/factory_function.h"

namespace vantor::korvo::domain::common {

struct RepositoryFactoryData {
  std::string FirstUpperName;
  std::string DomainModuleName;  // qualifier of the repository interface
  std::string DomainImportPath;
  std::string ProjectRepository;

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                const std::string& parent_path);
  // The name of the function the section declares.
  std::string FuncName() const { return "Create" + FirstUpperName + "Repository"; }
};

// The "repository-factory-func" section from `source`, with the imports its code uses:
// `transaction`, the domain package and the repository package.
FactoryFunction RepositoryFactoryFunc(const RepositoryFactoryData& data, const char* source,
                                      codegen::golang::ImportSpec transaction);

}  // namespace vantor::korvo::domain::common
