#pragma once
// One persistence framework's part of the domain layer. The framework is chosen once per run from
// the persistenceFramework option; the generator then asks it for files without a branch per
// framework, and the service and HTTP generators plug into the same shape.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/engine/arena.h"
#include "dsl/expr/root.h"
#include "korvo/domain/common/factory_function.h"
#include "korvo/settings.h"

namespace vantor::korvo::domain {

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

class Persistence {
 public:
  virtual ~Persistence() = default;
  // The entity's persistence model and its repository.
  virtual std::vector<codegen::File> EntityFiles(const EntitySource& entity) const = 0;
  // The function appended to the repository factory file that creates the entity's repository.
  virtual common::FactoryFunction RepositoryFactory(const EntitySource& entity) const = 0;
  // The domain service `name` on the framework, or nothing when the framework has no form of one.
  virtual std::optional<DomainServiceParts> DomainService(const std::string& name,
                                                          const dsl::expr::ProjectExpr& project,
                                                          const std::string& parent_path) const {
    (void)name, (void)project, (void)parent_path;
    return std::nullopt;
  }
};

// The framework `name` names: "beego" (beego ORM) or "pg" (go-pg); null for any other value,
// which writes no persistence files.
std::unique_ptr<Persistence> NewPersistence(const std::string& name, const Settings& settings);

}  // namespace vantor::korvo::domain
