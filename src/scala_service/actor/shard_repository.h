#pragma once
// The shard repository of a service's entities
// (<F/>src/main/scala/com/orvane/P[/S]/actor/behaviors/infrastructure/repository/
// ShardSvcRepositoryBehavior.scala) and the per-request behaviour of each method that talks to it
// (MBehavior.scala beside the service behaviours).
#include <string>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "scala_service/actor/single_service.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::actor {

struct ShardRepositoryBehaviorData {
  std::string FirstUpperName;  // Svc
  std::string FirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::string SnakeCaseName;  // snake case of svc, underscores kept
  std::string EntityDescription;
  std::vector<std::string> ProjectImports;            // the domain model, JacksonCborSerializable
  std::string EntityId;                               // the key `entity` is kept under
  std::string NameText, NameTaken, NameTakenByOther;  // the name check ("false" without a name)

  void LoadFrom(const dsl::expr::ServiceExpr& service, const dsl::expr::SchemaExpr& schema,
                const common::Layout& layout);
};

codegen::File ShardRepositoryBehaviorFile(const ShardRepositoryBehaviorData& data);

// The per-request actor that talks to the shard repository (and, to create, to the shard entity).
struct ShardRepositorySingleServiceBehaviorData : SingleServiceData {};

codegen::File ShardRepositorySingleServiceBehaviorFile(
    const ShardRepositorySingleServiceBehaviorData& data);

}  // namespace vantor::scala_service::actor
