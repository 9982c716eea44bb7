#pragma once
// The read model generator (`akka-read`): for one schema, the DTO of its query side; with a
// persistence framework, the DAO behaviour that answers queries; with "slick", also the Slick
// table schema, the Slick DAO and the database actions that follow the entity's events.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::scala_service::read {

// The options of the command, as its declaration binds them.
struct Options {
  std::string model_name;
  std::string sub_project_name;
  std::string persistence_framework;
};

class Generator : public codegen::Generator {
 public:
  explicit Generator(const Options& options);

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
