#pragma once
// <F/>src/main/scala/com/orvane/P[/S]/actor/behaviors/infrastructure/repository/
// SvcRepositoryBehavior.scala: the actor the service's list (and other) queries ask. It reads the
// entities from the journal the entity behaviour writes, replaying each entity's events through
// the behaviour's own states, so it needs no table of its own.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::actor {

struct RepositoryBehaviorData {
  std::string FirstUpperName;  // Svc
  std::string FirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::vector<std::string> ProjectImports;  // the entity behaviour and the domain model

  void LoadFrom(const dsl::expr::ServiceExpr& service, const dsl::expr::SchemaExpr& schema,
                const common::Layout& layout, const std::string& parent_module);
};

codegen::File RepositoryBehaviorFile(const RepositoryBehaviorData& data);

}  // namespace vantor::scala_service::actor
