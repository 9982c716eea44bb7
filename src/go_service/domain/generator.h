#pragma once
// The domain model generator (`domain`): an entity, value object or domain service of the Go
// service, with beego ORM or go-pg persistence and the factory functions that create them.
#include <optional>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "dsl/expr/schema.h"
#include "go_service/domain/persistence.h"
#include "go_service/settings.h"
#include "run/command.h"
#include "run/options.h"

namespace vantor::go_service::domain {

// The model types the generator writes, in the order help lists them.
inline const std::vector<std::string>& ModelTypes() {
  static const std::vector<std::string> types = {"entity", "valueObject", "domainService"};
  return types;
}

// The options of the command, as its declaration binds them.
struct Options {
  std::string model_name;
  std::string model_type;
  std::string parent_path;
  std::string persistence_framework;
};

// What the generator refuses of a schema as a value object: a name that cannot become a Go
// model (CheckModelName), or names of it or of what it nests that cannot become Go (CheckGoNames).
void CheckValueObject(const dsl::expr::SchemaExpr& schema);
// The same for a schema as an entity, which also needs an int64 "id" member.
void CheckEntity(const dsl::expr::SchemaExpr& schema);

class Generator : public codegen::Generator {
 public:
  // The context's out_dir is where the files go: factory functions
  // are appended only to factory files there that do not declare them yet.
  Generator(const Options& options, Settings settings, const run::GenContext& context);

  // Throws Error when an entity or value object names no schema, and when an entity's schema
  // has no int64 "id" member, before any file is written.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Domain-Model"; }

 private:
  std::string modelName_;
  std::string modelType_;
  std::string parentPath_;
  Settings settings_;
  std::string out_dir_;
  const dsl::FileReader& files_;
  std::optional<Persistence> persistence_;  // none: no persistence files
};

}  // namespace vantor::go_service::domain
