// PLACEHOLDER: being written; replaced before this lands.
#include "drisk/actor/service_behavior.h"

#include "dsl/engine/error.h"

namespace vantor::drisk::actor {
// Throws Fault before reading the service or layout, so no field of the data is filled and the run
// ends.
void ProxyServiceBehaviorData::LoadFrom(const dsl::expr::ServiceExpr&, const common::Layout&,
                                        const std::string&) {
  throw Fault("not built");
}
// Throws Fault without producing a file.
codegen::File ProxyServiceBehaviorFile(const ProxyServiceBehaviorData&) { throw Fault("not built"); }
// Throws Fault for any method, whatever its payload.
void SingleServiceBehaviorData::LoadFrom(dsl::expr::RootExpr&, const dsl::expr::MethodExpr&,
                                         const common::Layout&, const std::string&) {
  throw Fault("not built");
}
// Throws Fault for any data given.
codegen::File SingleServiceBehaviorFile(const SingleServiceBehaviorData&) {
  throw Fault("not built");
}
}  // namespace vantor::drisk::actor
