#pragma once
// The project generator (`akka-project`): what the other generators' sources need around them to
// build and run. The build (Maven's pom.xml, which the tests build with, and sbt's build.sbt),
// the configuration (application.conf, application-test.conf), the declarations the sources
// share (JacksonCborSerializable, EventProcessorSettings, the Slick profile and database, the
// response envelope and its JSON format, the shard entity) and a Main that starts the actor
// system and serves the routes of every HTTP service of the description.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::scala_service::project {

// The options of the command, as its declaration binds them.
struct Options {
  std::string sub_project_name;
  std::string parent_module_name;  // the module the actor behaviours lie in
};

class Generator : public codegen::Generator {
 public:
  explicit Generator(const Options& options);

  // Throws Error, before anything is written, when a name cannot be written in Scala.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Project"; }

 private:
  std::string subProjectName_;
  std::string parentModuleName_;
};

}  // namespace vantor::scala_service::project
