#pragma once
// The repository and domain service factory files. The skeleton writes them with their import
// header only; the domain model generator appends one factory function per model, and writes the
// same header first when the file is missing.
#include <string>

#include "codegen/file.h"
#include "dsl/expr/root.h"

namespace vantor::go_service {

struct RepositoryFactoryData {
  std::string projectRepository;
  void LoadFrom(const dsl::expr::ProjectExpr& project) { projectRepository = project.Repository; }
};

struct DomainServiceFactoryData {
  std::string projectRepository;
  void LoadFrom(const dsl::expr::ProjectExpr& project) { projectRepository = project.Repository; }
};

inline constexpr char kRepositoryFactoryPath[] = "pkg/application/factory/repository.go";
inline constexpr char kDomainServiceFactoryPath[] = "pkg/application/factory/domain_service.go";

codegen::SectionTemplate RepositoryFactoryHeader(const RepositoryFactoryData& data);
codegen::File RepositoryFactoryFile(const RepositoryFactoryData& data);

codegen::SectionTemplate DomainServiceFactoryHeader(const DomainServiceFactoryData& data);
codegen::File DomainServiceFactoryFile(const DomainServiceFactoryData& data);

}  // namespace vantor::go_service
