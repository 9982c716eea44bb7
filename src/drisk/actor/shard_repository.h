#pragma once
// The shard repository of a service's entities
// (<F/>src/main/scala/com/orvane/P[/S]/actor/behaviors/infrastructure/repository/
// ShardSvcRepositoryBehavior.scala) and the per-request behaviour of each method that talks to it
// (MBehavior.scala beside the service behaviours).
#include <string>

#include "codegen/file.h"
#include "drisk/common/layout.h"
#include "dsl/expr/root.h"

namespace vantor::drisk::actor {

struct ShardRepositoryBehaviorData {
  std::string FirstUpperName;  // Svc
  std::string FirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::string SnakeCaseName;  // snake case of svc, underscores kept
  std::string EntityDescription;

  void LoadFrom(const dsl::expr::ServiceExpr& service, const dsl::expr::SchemaExpr& schema,
                const common::Layout& layout);
};

codegen::File ShardRepositoryBehaviorFile(const ShardRepositoryBehaviorData& data);

struct ShardRepositorySingleServiceBehaviorData {
  std::string FirstUpperName;        // M
  std::string FirstLowerName;        // m
  std::string EntityFirstUpperName;  // Svc
  std::string EntityFirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::string SingleServiceType;  // Command or Query
  std::string PayloadDef;
  bool IsCreate = false, IsUpdate = false, IsRemove = false, IsGet = false, IsList = false;

  // Throws Error naming the method when its payload is not an object.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::MethodExpr& method,
                const common::Layout& layout, const std::string& parent_module);
};

codegen::File ShardRepositorySingleServiceBehaviorFile(
    const ShardRepositorySingleServiceBehaviorData& data);

}  // namespace vantor::drisk::actor
