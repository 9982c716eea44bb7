#include "korvo/domain/pg/persistence.h"

#include "korvo/domain/common/repository_factory.h"
#include "korvo/domain/pg/domain_service.h"
#include "korvo/domain/pg/model.h"
#include "korvo/domain/pg/repository.h"

namespace vantor::korvo::domain::pg {
namespace {

// `pg` is the support library's transaction package, imported under its own name.
constexpr char kRepositoryFactoryFunc[] = R"(
func Create{{ .FirstUpperName }}Repository(options map[string]interface{}) ({{ .DomainModuleName }}.{{ .FirstUpperName }}Repository, error) {
	var transactionContext *pg.TransactionContext
	if value, ok := options["transactionContext"]; ok {
		transactionContext = value.(*pg.TransactionContext)
	}
	return repository.New{{ .FirstUpperName }}Repository(transactionContext)
}
)";

class PgPersistence final : public Persistence {
 public:
  explicit PgPersistence(const Settings& settings) : settings_(settings) {}

  std::vector<codegen::File> EntityFiles(const EntitySource& entity) const override {
    common::ModelData model;
    model.LoadFrom(entity.schema, entity.project, entity.parent_path,
                   ModelFields(entity.schema, entity.arena));
    RepositoryData repository;
    repository.LoadFrom(entity.schema, entity.project, entity.parent_path);
    return {ModelFile(model), RepositoryFile(repository, settings_)};
  }

  common::FactoryFunction RepositoryFactory(const EntitySource& entity) const override {
    common::RepositoryFactoryData factory;
    factory.LoadFrom(entity.schema, entity.project, entity.parent_path);
    return common::RepositoryFactoryFunc(
        factory, kRepositoryFactoryFunc,
        codegen::golang::SimpleImport(settings_.support_library + "/transaction/pg"));
  }

  std::optional<DomainServiceParts> DomainService(const std::string& name,
                                                  const dsl::expr::ProjectExpr& project,
                                                  const std::string& parent_path) const override {
    DomainServiceData implementation;
    implementation.LoadFrom(name);
    DomainServiceFactoryData factory;
    factory.LoadFrom(name, project, parent_path);
    return DomainServiceParts{DomainServiceFile(implementation, settings_),
                              DomainServiceFactoryFunc(factory, settings_)};
  }

 private:
  const Settings& settings_;
};

}  // namespace

std::unique_ptr<Persistence> NewPersistence(const Settings& settings) {
  return std::make_unique<PgPersistence>(settings);
}

}  // namespace vantor::korvo::domain::pg
