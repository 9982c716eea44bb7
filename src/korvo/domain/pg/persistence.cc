/*
 * Supplies the go-pg flavour of the domain Framework: a table of builder functions for model
 * fields, model files, repository files, the transaction import and domain services, with
 * repository constructors declared to return an error. DomainServiceOf turns a service name into
 * the service's implementation file and its factory function.
 */
#include "korvo/domain/pg/persistence.h"

#include "korvo/domain/pg/domain_service.h"
#include "korvo/domain/pg/model.h"
#include "korvo/domain/pg/repository.h"

namespace vantor::korvo::domain::pg {
namespace {

codegen::golang::ImportSpec TransactionImport(const Settings& settings) {
  return codegen::golang::SimpleImport(settings.support_library + "/transaction/pg");
}

DomainServiceParts DomainServiceOf(const std::string& name, const dsl::expr::ProjectExpr& project,
                                   const std::string& parent_path, const Settings& settings) {
  DomainServiceData implementation;
  implementation.LoadFrom(name);
  DomainServiceFactoryData factory;
  factory.LoadFrom(name, project, parent_path);
  return {DomainServiceFile(implementation, settings), DomainServiceFactoryFunc(factory, settings)};
}

}  // namespace

const domain::Framework& Framework() {
  // A function-local static is built once, on the first call, and every caller gets the same
  // table.
  static const domain::Framework framework{&ModelFields,
                                           &ModelFile,
                                           &RepositoryFileOf<RepositoryData, &RepositoryFile>,
                                           &TransactionImport,
                                           /*repository_new_returns_error=*/true,
                                           &DomainServiceOf};
  return framework;
}

}  // namespace vantor::korvo::domain::pg
