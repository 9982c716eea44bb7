#include "korvo/domain/beego/persistence.h"

#include "korvo/domain/beego/model.h"
#include "korvo/domain/beego/repository.h"
#include "korvo/domain/common/repository_factory.h"

namespace vantor::korvo::domain::beego {
namespace {

constexpr char kRepositoryFactoryFunc[] = R"(
func Create{{ .FirstUpperName }}Repository(options map[string]interface{}) ({{ .DomainModuleName }}.{{ .FirstUpperName }}Repository, error) {
	var transactionContext *beegoTransaction.TransactionContext
	if value, ok := options["transactionContext"]; ok {
		transactionContext = value.(*beegoTransaction.TransactionContext)
	}
	return repository.New{{ .FirstUpperName }}Repository(transactionContext), nil
}
)";

class BeegoPersistence final : public Persistence {
 public:
  explicit BeegoPersistence(const Settings& settings) : settings_(settings) {}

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
        codegen::golang::NewImport("beegoTransaction",
                                   settings_.support_library + "/transaction/beego"));
  }

 private:
  const Settings& settings_;
};

}  // namespace

std::unique_ptr<Persistence> NewPersistence(const Settings& settings) {
  return std::make_unique<BeegoPersistence>(settings);
}

}  // namespace vantor::korvo::domain::beego
