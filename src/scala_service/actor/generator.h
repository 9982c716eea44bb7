#pragma once
// The actor behaviour generator (`akka-actor`): by actorType, the entity behaviour of a service
// ("entityBehavior"), its proxy and per-method service behaviours ("serviceBehavior"), or its
// shard repository, proxy and per-method shard-repository behaviours ("shardRepositoryBehavior").
// Any other type writes nothing.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::scala_service::actor {

// The options of the command, as its declaration binds them.
struct Options {
  std::string sub_project_name;
  std::string actor_type;
  std::string actor_name;
  std::string parent_module_name;
};

class Generator : public codegen::Generator {
 public:
  explicit Generator(const Options& options);

  // Throws Error, before anything is written, when the service named actorName (or, for the
  // entity and shard repository, the schema of that name) is missing, listing those there are;
  // when a method's payload is not an object; and when a name cannot be written in Scala.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Actor"; }

 private:
  std::string subProjectName_;
  std::string actorType_;
  std::string actorName_;
  std::string parentModuleName_;
};

}  // namespace vantor::scala_service::actor
