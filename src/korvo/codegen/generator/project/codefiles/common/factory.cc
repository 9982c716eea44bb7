/*
 * Builds the headers of the two Go factory files, repository and domain service, each in package
 * factory with imports rooted at data.projectRepository. The File functions wrap a header alone at
 * kRepositoryFactoryPath or kDomainServiceFactoryPath. The headers are also used on their own:
 * FactoryFunctionFile puts one above an appended function when the factory file does not exist
 * yet.
 */
#include "korvo/codegen/generator/project/codefiles/common/factory.h"

#include "codegen/golang/header.h"
#include "korvo/codegen/files.h"

namespace vantor::korvo::project::common {

codegen::SectionTemplate RepositoryFactoryHeader(const RepositoryFactoryData& data) {
  return codegen::golang::Header(
      "repository factory", "factory",
      {codegen::SimpleImport(data.projectRepository + "/pkg/domain"),
       codegen::SimpleImport(data.projectRepository + "/pkg/infrastructure/repository")});
}

codegen::File RepositoryFactoryFile(const RepositoryFactoryData& data) {
  return SkipExistFile(kRepositoryFactoryPath, {RepositoryFactoryHeader(data)});
}

codegen::SectionTemplate DomainServiceFactoryHeader(const DomainServiceFactoryData& data) {
  // The domain service package is imported under the name domainService rather than its folder
  // name domain_service.
  return codegen::golang::Header(
      "domain service factory", "factory",
      {codegen::NewImport("domainService",
                          data.projectRepository + "/pkg/infrastructure/domain_service")});
}

codegen::File DomainServiceFactoryFile(const DomainServiceFactoryData& data) {
  return SkipExistFile(kDomainServiceFactoryPath, {DomainServiceFactoryHeader(data)});
}

}  // namespace vantor::korvo::project::common
