#pragma once
// The beego repository factory function appended to pkg/application/factory/repository.go.
#include <string>

#include "codegen/file.h"
#include "korvo/domain/common/factory_function.h"
#include "dsl/expr/root.h"
#include "korvo/settings.h"

namespace vantor::korvo::domain::beego {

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

// The "repository-factory-func" section with the imports its code uses.
common::FactoryFunction RepositoryFactoryFunc(const RepositoryFactoryData& data,
                                               const Settings& settings);

}  // namespace vantor::korvo::domain::beego
