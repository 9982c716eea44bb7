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

class Generator : public codegen::Generator {
 public:
  // Reads subProjectName, actorType, actorName and parentModuleName; an absent key leaves it empty.
  explicit Generator(const run::Options& options);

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
