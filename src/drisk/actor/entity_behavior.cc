// PLACEHOLDER: being written; replaced before this lands.
#include "drisk/actor/entity_behavior.h"

#include "dsl/engine/error.h"

namespace vantor::drisk::actor {
// Every call throws Fault, the failure kind for defects of the program, so a run that reaches here
// ends while the service keeps running.
void DomainEntityBehaviorData::LoadFrom(dsl::expr::RootExpr&, const dsl::expr::ServiceExpr&,
                                        const dsl::expr::SchemaExpr&, const common::Layout&,
                                        const std::string&) {
  throw Fault("not built");
}
// Throws Fault for any data given, the same way.
codegen::File DomainEntityBehaviorFile(const DomainEntityBehaviorData&) { throw Fault("not built"); }
}  // namespace vantor::drisk::actor
