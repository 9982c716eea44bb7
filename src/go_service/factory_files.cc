/*
 * Builds the two factory files as import headers only, each wrapped by GoFile at its fixed path.
 * The repository factory header imports the project's domain and infrastructure repository
 * packages. The domain service factory header imports the infrastructure domain_service package
 * under the alias domainService.
 */
#include "go_service/factory_files.h"

#include "codegen/golang/header.h"
#include "go_service/files.h"

namespace vantor::go_service {

codegen::SectionTemplate RepositoryFactoryHeader(const RepositoryFactoryData& data) {
  return codegen::golang::Header(
      "repository factory", "factory",
      {codegen::golang::SimpleImport(data.projectRepository + "/pkg/domain"),
       codegen::golang::SimpleImport(data.projectRepository + "/pkg/infrastructure/repository")});
}

codegen::File RepositoryFactoryFile(const RepositoryFactoryData& data) {
  return GoFile(kRepositoryFactoryPath, {RepositoryFactoryHeader(data)});
}

codegen::SectionTemplate DomainServiceFactoryHeader(const DomainServiceFactoryData& data) {
  return codegen::golang::Header(
      "domain service factory", "factory",
      {codegen::golang::NewImport("domainService",
                                  data.projectRepository + "/pkg/infrastructure/domain_service")});
}

codegen::File DomainServiceFactoryFile(const DomainServiceFactoryData& data) {
  return GoFile(kDomainServiceFactoryPath, {DomainServiceFactoryHeader(data)});
}

}  // namespace vantor::go_service
