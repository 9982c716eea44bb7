#pragma once
// The repository factory function appended to pkg/application/factory/repository.go. Frameworks
// differ only in where the transaction context type comes from and in the repository's
// constructor.
#include <string>

#include "codegen/golang/import_spec.h"
#include "dsl/expr/root.h"
#include "go_service/domain/common/factory_function.h"

namespace vantor::go_service::domain::common {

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

// The "repository-factory-func" section, with the imports its code uses: `transaction` (the
// package of the transaction context type), the domain package and the repository package.
// `new_returns_error`: the repository's constructor returns (repository, error) itself.
FactoryFunction RepositoryFactoryFunc(const RepositoryFactoryData& data,
                                      codegen::golang::ImportSpec transaction,
                                      bool new_returns_error);

}  // namespace vantor::go_service::domain::common
