/*
 * Collects, without running them, one check per element of a parsed description, each paired with
 * the element it concerns. The checks cover the project's layout, each schema, each service's
 * names and each HTTP endpoint's first route. Each check is a lambda that calls a validator, so
 * the caller decides when and whether to run it.
 */
#include "scala_service/model_checks.h"

#include "dsl/expr/http.h"
#include "scala_service/common/layout.h"
#include "scala_service/common/model.h"
#include "scala_service/http/model.h"

namespace vantor::scala_service {

run::ModelChecks ModelChecks(const dsl::expr::RootExpr& root) {
  namespace expr = dsl::expr;
  run::ModelChecks checks;
  // The sub-project is an option; its own refusals are not the folder's.
  if (root.Project != nullptr) {
    // The lambda holds root by reference, so the returned checks must run while root is alive. The
    // empty sub-project name checks the layout of the project folder alone.
    checks.push_back({root.Project, [&root] { common::Layout(root, ""); }});
  }
  for (const expr::CustomType* type : root.Schemas) {
    // Only custom types that are schemas get a check; other custom types are skipped.
    if (const auto* schema = dynamic_cast<const expr::SchemaExpr*>(type)) {
      checks.push_back({schema, [schema] { common::CheckSchema(*schema, "領域模型"); }});
    }
  }
  for (const expr::ServiceExpr* service : root.Services) {
    checks.push_back({service, [service] { common::CheckServiceNames(*service); }});
  }
  if (root.API != nullptr && root.API->HTTP != nullptr) {
    for (const expr::HTTPServiceExpr* hs : root.API->HTTP->Services) {
      for (const expr::HTTPEndpointExpr* e : hs->HTTPEndpoints) {
        checks.push_back({e, [e] { http::FirstRoute(*e); }});
      }
    }
  }
  return checks;
}

}  // namespace vantor::scala_service
