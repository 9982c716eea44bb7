#pragma once
// pkg/infrastructure/domain_service/pg_<name>_service.go: a domain service on go-pg, and its
// factory function appended to pkg/application/factory/domain_service.go.
#include <string>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/domain/common/factory_function.h"
#include "go_service/settings.h"

namespace vantor::go_service::domain::pg {

struct DomainServiceData {
  std::string SnakeCaseName;
  std::string FirstUpperName;

  void LoadFrom(const std::string& service_name);
};

codegen::File DomainServiceFile(const DomainServiceData& data, const Settings& settings);

struct DomainServiceFactoryData {
  std::string FirstUpperName;
  std::string ServiceImportPath;  // the package of the domain service interface
  std::string ServiceQualifier;   // how the factory file names that package
  std::string ProjectRepository;

  void LoadFrom(const std::string& service_name, const dsl::expr::ProjectExpr& project,
                const std::string& parent_path);
  std::string FuncName() const { return "Create" + FirstUpperName + "Service"; }
};

// The "domain-service-factory-func" section with the imports its code uses.
common::FactoryFunction DomainServiceFactoryFunc(const DomainServiceFactoryData& data,
                                                 const Settings& settings);

}  // namespace vantor::go_service::domain::pg
