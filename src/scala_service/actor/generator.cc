/*
 * Handles the actor command by actorType. For each root that is an expression root, Gen finds the
 * named service and its schema, checks the service's names and the parent module, and only then
 * loads data and builds files. The entity type yields one file. The service type yields the proxy,
 * the optional repository and one file per method. The shard type yields the shard repository
 * followed by the same service behaviours in their shard variant. AddServiceBehaviors serves both
 * of the last two, differing only in its flag.
 */
#include "scala_service/actor/generator.h"

#include "dsl/expr/root.h"
#include "scala_service/actor/entity_behavior.h"
#include "scala_service/actor/repository_behavior.h"
#include "scala_service/actor/service_behavior.h"
#include "scala_service/actor/shard_repository.h"
#include "scala_service/common/layout.h"
#include "scala_service/common/model.h"

namespace vantor::scala_service::actor {
namespace {

namespace expr = dsl::expr;

constexpr char kEntity[] = "entityBehavior";
constexpr char kService[] = "serviceBehavior";
constexpr char kShardRepository[] = "shardRepositoryBehavior";

// Files are appended in a fixed order: the proxy, then the repository if the proxy spawns one,
// then one file per method in service.Methods order.
void AddServiceBehaviors(expr::RootExpr& root, const expr::ServiceExpr& service,
                         const common::Layout& layout, const std::string& parent,
                         bool shard_repository, std::vector<codegen::File>& files) {
  ProxyServiceBehaviorData proxy;
  proxy.LoadFrom(service, layout, parent, shard_repository);
  files.push_back(ProxyServiceBehaviorFile(proxy));
  // The queries that are not gets ask the service's repository actor, which reads the entity's
  // journal: it comes with the service variant.
  if (proxy.StartsRepository) {
    RepositoryBehaviorData repository;
    // The schema is looked up again here under this file's own label, so a failure names the
    // repository behaviour.
    repository.LoadFrom(service, common::FindSchema(root, service.Name, "仓储行为"), layout,
                        parent);
    files.push_back(RepositoryBehaviorFile(repository));
  }
  for (const expr::MethodExpr* method : service.Methods) {
    // The flag picks which data type, and which template, each method's actor gets.
    if (shard_repository) {
      ShardRepositorySingleServiceBehaviorData data;
      data.LoadFrom(root, *method, layout, parent);
      files.push_back(ShardRepositorySingleServiceBehaviorFile(data));
    } else {
      SingleServiceBehaviorData data;
      data.LoadFrom(root, *method, layout, parent);
      files.push_back(SingleServiceBehaviorFile(data));
    }
  }
}

}  // namespace

Generator::Generator(const Options& options)
    : subProjectName_(options.sub_project_name),
      actorType_(options.actor_type),
      actorName_(options.actor_name),
      parentModuleName_(options.parent_module_name) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  // An unknown type returns an empty list before any root is looked at, so nothing is checked
  // either.
  if (actorType_ != kEntity && actorType_ != kService && actorType_ != kShardRepository) {
    return files;
  }
  for (dsl::Root* r : roots) {
    // Roots of other kinds are skipped silently; with several expression roots, the files of each
    // are appended in turn.
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    if (root == nullptr) continue;
    const std::string what = "Actor行为 " + actorType_;
    const expr::ServiceExpr& service = common::FindService(*root, actorName_, what);
    common::CheckServiceNames(service);
    const common::Layout layout(*root, subProjectName_);
    const std::string& parent = common::CheckedModule("父模块名称", parentModuleName_);

    // Every behaviour names the entity, which the schema of the service's name declares.
    const expr::SchemaExpr& schema = common::FindSchema(*root, service.Name, what);
    if (actorType_ == kService) {
      AddServiceBehaviors(*root, service, layout, parent, false, files);
      // continue skips the entity and shard branch below; the service type does not use the schema
      // loaded above.
      continue;
    }
    if (actorType_ == kEntity) {
      DomainEntityBehaviorData data;
      data.LoadFrom(*root, service, schema, layout, parent);
      files.push_back(DomainEntityBehaviorFile(data));
    } else {
      ShardRepositoryBehaviorData data;
      // The shard repository's data takes no parent module, while the service behaviours that
      // follow it do.
      data.LoadFrom(service, schema, layout);
      files.push_back(ShardRepositoryBehaviorFile(data));
      AddServiceBehaviors(*root, service, layout, parent, true, files);
    }
  }
  return files;
}

}  // namespace vantor::scala_service::actor
