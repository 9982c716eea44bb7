#pragma once
// One persistence framework's part of the domain layer. The framework is chosen once per run from
// the persistenceFramework option; the generator then asks it for files without a branch per
// framework, and the service and HTTP generators plug into the same shape.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/arena.h"
#include "codegen/file.h"
#include "codegen/golang/import_spec.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"
#include "go_service/domain/common/factory_function.h"
#include "go_service/domain/common/model.h"
#include "go_service/settings.h"
#include "go_service/technology.h"

namespace vantor::go_service::domain {

// What an entity's persistence files are made from.
struct EntitySource {
  const dsl::expr::SchemaExpr& schema;
  const dsl::expr::ProjectExpr& project;
  const std::string& parent_path;
  Arena& arena;
};

// A domain service's implementation on the framework and the factory function that creates it.
struct DomainServiceParts {
  codegen::File implementation;
  common::FactoryFunction factory;
};

// The repository file of a framework from its repository data, which loads from the entity.
template <typename Data, codegen::File (*Make)(const Data&, const Settings&)>
codegen::File RepositoryFileOf(const EntitySource& entity, const Settings& settings) {
  Data data;
  data.LoadFrom(entity.schema, entity.project, entity.parent_path);
  return Make(data, settings);
}

// What one framework writes its own way; the rest is shared by every framework.
struct Framework {
  // The persistence model's members, tagged for the framework.
  dsl::expr::Object* (*model_fields)(const dsl::expr::SchemaExpr& schema, Arena& arena);
  codegen::File (*model_file)(const common::ModelData& model);
  codegen::File (*repository_file)(const EntitySource& entity, const Settings& settings);
  // The import of the transaction context type, and whether the repository's constructor returns
  // an error beside the repository.
  codegen::golang::ImportSpec (*transaction_import)(const Settings& settings);
  bool repository_new_returns_error;
  // Null when the framework has no form of a domain service.
  DomainServiceParts (*domain_service)(const std::string& name,
                                       const dsl::expr::ProjectExpr& project,
                                       const std::string& parent_path, const Settings& settings);
  // What the framework's start-up file (written by `gen go-project`, read from `out_dir`) must add
  // so that the entity's table exists when the service starts; nothing when the file is absent or
  // already has it.
  std::optional<codegen::File> (*start_up_addition)(const dsl::FileReader& files,
                                                    const std::string& out_dir,
                                                    const EntitySource& entity);
};

class Persistence {
 public:
  // Both must outlive the persistence.
  Persistence(const Framework& framework, const Settings& settings)
      : framework_(framework), settings_(settings) {}

  // The entity's persistence model and its repository.
  std::vector<codegen::File> EntityFiles(const EntitySource& entity) const;
  // The function appended to the repository factory file that creates the entity's repository.
  common::FactoryFunction RepositoryFactory(const EntitySource& entity) const;
  // The addition to the framework's start-up that creates the entity's table, if it needs one.
  std::optional<codegen::File> StartUpAddition(const dsl::FileReader& files,
                                               const std::string& out_dir,
                                               const EntitySource& entity) const {
    return framework_.start_up_addition(files, out_dir, entity);
  }
  // The domain service `name` on the framework, or nothing when the framework has no form of one.
  std::optional<DomainServiceParts> DomainService(const std::string& name,
                                                  const dsl::expr::ProjectExpr& project,
                                                  const std::string& parent_path) const;

 private:
  const Framework& framework_;
  const Settings& settings_;
};

// The chosen framework's part; none when no framework is chosen, which writes no persistence
// files.
std::optional<Persistence> NewPersistence(PersistenceFramework framework, const Settings& settings);

}  // namespace vantor::go_service::domain
