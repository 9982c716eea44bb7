/*
 * Collects the checks for one description root, each a lambda paired with the element it concerns;
 * nothing is checked until a lambda runs. The checks are pushed in this order: the project
 * contact, the schemas, then for each service its name, its methods and possibly its entity, and
 * last the HTTP services with their endpoints. The lambdas hold raw pointers into the root, and
 * the method checks capture `root` by reference, so the root must outlive the returned list.
 */
#include "go_service/model_checks.h"

#include "dsl/expr/http.h"
#include "go_service/domain/generator.h"
#include "go_service/http/generator.h"
#include "go_service/project/deploy/docker.h"
#include "go_service/service/common/service.h"
#include "go_service/service/generator.h"

namespace vantor::go_service {
namespace {

namespace expr = dsl::expr;

}  // namespace

run::ModelChecks ModelChecks(const dsl::expr::RootExpr& root) {
  run::ModelChecks checks;
  if (root.Project != nullptr && root.Project->Contact != nullptr) {
    const expr::ContactExpr* contact = root.Project->Contact;
    checks.push_back({contact, [contact] { project::deploy::CheckMaintainer(*contact); }});
  }
  for (const expr::CustomType* type : root.Schemas) {
    // Only custom types that are SchemaExpr get the value-object check; the others in Schemas are
    // skipped.
    if (const auto* schema = dynamic_cast<const expr::SchemaExpr*>(type)) {
      checks.push_back({schema, [schema] { domain::CheckValueObject(*schema); }});
    }
  }
  for (const expr::ServiceExpr* service : root.Services) {
    checks.push_back({service, [service] { service::CheckServiceName(*service); }});
    bool has_entity_methods = false;
    for (const expr::MethodExpr* method : service->Methods) {
      checks.push_back(
          {method, [&root, service, method] { service::CheckMethod(root, *service, *method); }});
      has_entity_methods = has_entity_methods || service::common::IsEntityMethod(*service, *method);
    }
    // Those methods read and write the entity through what `gen domain --mt entity` writes.
    const expr::SchemaExpr* entity = service::EntityOf(root, *service);
    // The entity check is pushed after the service's methods, and only when a method works on the
    // entity and the service has one. A schema that two services share gets one check per service.
    if (has_entity_methods && entity != nullptr) {
      checks.push_back({entity, [entity] { domain::CheckEntity(*entity); }});
    }
  }
  // With no API or no HTTP block, no HTTP checks are added.
  if (root.API != nullptr && root.API->HTTP != nullptr) {
    for (const expr::HTTPServiceExpr* hs : root.API->HTTP->Services) {
      checks.push_back({hs, [hs] { http::CheckHTTPServiceNames(*hs); }});
      for (const expr::HTTPEndpointExpr* e : hs->HTTPEndpoints) {
        checks.push_back({e, [hs, e] { http::CheckEndpoint(*hs, *e); }});
      }
    }
  }
  return checks;
}

}  // namespace vantor::go_service
