/*
 * Implements the parts of persistence shared by every framework and delegates the
 * framework-specific pieces to the Framework's function pointers. Entity files, the repository
 * factory function and domain service parts are each assembled from the loaded data plus the
 * framework's own hooks. NewPersistence maps the chosen enum to a framework's static table, or to
 * nothing.
 */
#include "go_service/domain/persistence.h"

#include "go_service/domain/beego/persistence.h"
#include "go_service/domain/common/repository_factory.h"
#include "go_service/domain/pg/persistence.h"

namespace vantor::go_service::domain {

std::vector<codegen::File> Persistence::EntityFiles(const EntitySource& entity) const {
  common::ModelData model;
  // The framework supplies the model's tagged fields, and ModelData loads the rest from the
  // entity. The model file comes first and the repository file second in the result.
  model.LoadFrom(entity.schema, entity.project, entity.parent_path,
                 framework_.model_fields(entity.schema, entity.arena));
  return {framework_.model_file(model), framework_.repository_file(entity, settings_)};
}

common::FactoryFunction Persistence::RepositoryFactory(const EntitySource& entity) const {
  common::RepositoryFactoryData factory;
  factory.LoadFrom(entity.schema, entity.project, entity.parent_path);
  // The framework's transaction import decides the qualifier of TransactionContext in the
  // template. Its flag decides whether the template adds ", nil".
  return common::RepositoryFactoryFunc(factory, framework_.transaction_import(settings_),
                                       framework_.repository_new_returns_error);
}

std::optional<DomainServiceParts> Persistence::DomainService(const std::string& name,
                                                             const dsl::expr::ProjectExpr& project,
                                                             const std::string& parent_path) const {
  // Frameworks whose table has a null domain_service produce no domain service parts, so the
  // generator writes only the interface.
  if (framework_.domain_service == nullptr) return std::nullopt;
  return framework_.domain_service(name, project, parent_path, settings_);
}

std::optional<Persistence> NewPersistence(PersistenceFramework framework,
                                          const Settings& settings) {
  switch (framework) {
    case PersistenceFramework::kBeego:
      return Persistence(beego::Framework(), settings);
    case PersistenceFramework::kPg:
      return Persistence(pg::Framework(), settings);
    // kNone, and any value the switch does not list, fall through to return nothing.
    case PersistenceFramework::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace vantor::go_service::domain
