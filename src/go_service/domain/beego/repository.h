#pragma once
// pkg/infrastructure/repository/beego_<name>_repository.go: the entity's repository on beego ORM.
#include <string>

#include "codegen/file.h"
#include "codegen/value.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::domain::beego {

struct RepositoryData {
  std::string projectRepository;
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string VarName;  // FirstLowerName where it is a variable or receiver
  std::string FirstUpperName;
  std::string DomainPackage;     // qualifier of the entity type
  std::string DomainImportPath;  // the entity's package
  codegen::List Filters;         // QueryFilters, by model field

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                const std::string& parent_path);
};

codegen::File RepositoryFile(const RepositoryData& data, const Settings& settings);

}  // namespace vantor::go_service::domain::beego
