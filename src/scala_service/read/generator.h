#pragma once
// The read model generator (`akka-read`): for one schema, the DTO of its query side; with a
// persistence framework, the DAO behaviour that answers queries; with "slick", also the Slick
// table schema, the Slick DAO and the database actions that follow the entity's events.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::scala_service::read {

class Generator : public codegen::Generator {
 public:
  // Reads modelName, subProjectName and persistenceFramework; an absent key leaves it empty.
  explicit Generator(const run::Options& options);

  // Throws Error, before anything is written, when the schema named modelName is missing (listing
  // those there are) or is not an object, and when a name cannot be written in Scala.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Read-Model"; }

 private:
  std::string modelName_;
  std::string subProjectName_;
  std::string persistenceFramework_;
};

}  // namespace vantor::scala_service::read
