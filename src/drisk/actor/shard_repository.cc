// PLACEHOLDER: being written; replaced before this lands.
#include "drisk/actor/shard_repository.h"

#include "dsl/engine/error.h"

namespace vantor::drisk::actor {
// Throws Fault whatever service and schema it gets, leaving every field of the data unset; Fault
// marks a program defect and ends the run.
void ShardRepositoryBehaviorData::LoadFrom(const dsl::expr::ServiceExpr&,
                                           const dsl::expr::SchemaExpr&, const common::Layout&) {
  throw Fault("not built");
}
// Throws Fault instead of returning a file.
codegen::File ShardRepositoryBehaviorFile(const ShardRepositoryBehaviorData&) {
  throw Fault("not built");
}
// Throws Fault for every method, so no per-method data is loaded.
void ShardRepositorySingleServiceBehaviorData::LoadFrom(dsl::expr::RootExpr&,
                                                        const dsl::expr::MethodExpr&,
                                                        const common::Layout&, const std::string&) {
  throw Fault("not built");
}
// Throws Fault for any data given.
codegen::File ShardRepositorySingleServiceBehaviorFile(
    const ShardRepositorySingleServiceBehaviorData&) {
  throw Fault("not built");
}
}  // namespace vantor::drisk::actor
