/*
 * Declares the five generation commands of the Scala service family: read, domain, actor, http and
 * project. Each spec gives a name, a short name, a description, its options and a factory that
 * builds the command's generator from the parsed options. Every option binds to a member of its
 * command's Options struct and can add a short flag, a default, allowed values or a required mark.
 * Commands builds the list once and Family wraps that same list with its runner.
 */
#include "scala_service/commands.h"

#include <memory>
#include <string>

#include "scala_service/actor/generator.h"
#include "scala_service/domain/generator.h"
#include "scala_service/http/generator.h"
#include "scala_service/project/generator.h"
#include "scala_service/read/generator.h"

namespace vantor::scala_service {

// The function-local static is built on the first call only, so every caller, and both fields of
// Family, share one list.
const std::vector<run::CommandSpec>& Commands() {
  using run::Opt;
  using ReadOpt = Opt<read::Options>;
  using DomainOpt = Opt<domain::Options>;
  using ActorOpt = Opt<actor::Options>;
  using HttpOpt = Opt<http::Options>;
  using ProjectOpt = Opt<project::Options>;
  // Each entry lists its long name, short name, description, two empty strings, options and
  // factory, in that order.
  static const std::vector<run::CommandSpec> commands = {
      {"akka-read",
       "read",
       "生成基于akka的企业与互联网响应式事件溯源读模型相关文件",
       "",
       "",
       {ReadOpt(&read::Options::sub_project_name, "subProjectName").Flag("spn", "子模块名称"),
        ReadOpt(&read::Options::model_name, "modelName").Flag("mn", "读模型名称").Required(),
        ReadOpt(&read::Options::persistence_framework, "persistenceFramework")
            .Flag("pf", "读模型持久化框架，生成基于框架的模型持久化代码")
            .Allowed({"slick"})},
       run::Typed<read::Options>([](const read::Options& options, const run::GenContext&) {
         return std::make_unique<read::Generator>(options);
       })},
      {"akka-domain",
       "domain",
       "生成基于akka的企业与互联网响应式事件溯源各种領域模型及相关文件",
       "",
       "",
       {DomainOpt(&domain::Options::sub_project_name, "subProjectName").Flag("spn", "子模块名称"),
        DomainOpt(&domain::Options::model_name, "modelName").Flag("mn", "領域模型名称").Required(),
        DomainOpt(&domain::Options::model_type, "modelType")
            .Flag("mt", "領域模型类型")
            .Default("anemicDomainModel")
            .Allowed({"anemicDomainModel"}),
        DomainOpt(&domain::Options::parent_path, "parentPath").Flag("pp", "領域模型父模块路径"),
        DomainOpt(&domain::Options::persistence_framework, "persistenceFramework")
            .Flag("pf", "領域模型持久化框架，生成基于框架的模型持久化代码")},
       run::Typed<domain::Options>([](const domain::Options& options, const run::GenContext&) {
         // Domain builds its generator through NewGenerator, while the others construct their
         // Generator class directly from the options.
         return domain::NewGenerator(options);
       })},
      {"akka-actor",
       "actor",
       "生成基于akka的企业与互联网响应式事件溯源项目Actor行为相关文件",
       "",
       "",
       {ActorOpt(&actor::Options::sub_project_name, "subProjectName").Flag("spn", "子模块名称"),
        ActorOpt(&actor::Options::actor_type, "actorType")
            .Flag("at",
                  "Actor行为类型.entityBehavior:实体行为,serviceBehavior:代理服务与单一服务行为,"
                  "shardRepositoryBehavior:分片实体仓储行为")
            .Default("entityBehavior")
            .Allowed({"entityBehavior", "serviceBehavior", "shardRepositoryBehavior"}),
        ActorOpt(&actor::Options::actor_name, "actorName").Flag("an", "名称，生成相关Actor行为"),
        ActorOpt(&actor::Options::parent_module_name, "parentModuleName")
            .Flag("pn", "父模块名称")
            .Required()},
       run::Typed<actor::Options>([](const actor::Options& options, const run::GenContext&) {
         // actorType defaults to entityBehavior and accepts only the three listed kinds;
         // shardRepositoryBehavior selects the shard repository files. parentModuleName is
         // required for every kind.
         return std::make_unique<actor::Generator>(options);
       })},
      {"akka-http",
       "http",
       "生成基于akka的企业与互联网响应式事件溯源项目http协议端口相关文件",
       "",
       "",
       {HttpOpt(&http::Options::sub_project_name, "subProjectName").Flag("spn", "子模块名称"),
        HttpOpt(&http::Options::service_parent_module_name, "serviceParentModuleName")
            .Flag("sfn", "关联服务父模块名称"),
        HttpOpt(&http::Options::route_name, "routeName").Flag("rn", "http路由模块名称").Required(),
        HttpOpt(&http::Options::model_name, "modelName").Flag("mn", "模型名称")},
       run::Typed<http::Options>([](const http::Options& options, const run::GenContext&) {
         return std::make_unique<http::Generator>(options);
       })},
      {"akka-project",
       "project",
       "生成基于akka的企业与互联网响应式事件溯源项目的构建、配置、共用声明与启动入口",
       "",
       "",
       {ProjectOpt(&project::Options::sub_project_name, "subProjectName").Flag("spn", "子模块名称"),
        ProjectOpt(&project::Options::parent_module_name, "parentModuleName")
            .Flag("pn", "Actor行为所在的父模块名称")},
       run::Typed<project::Options>([](const project::Options& options, const run::GenContext&) {
         return std::make_unique<project::Generator>(options);
       })},
  };
  return commands;
}

// Both the commands pointer and the runner come from Commands(), so they refer to the same static
// list.
const run::FamilySpec& Family() {
  // Not offered by the REST service: it has no route prefix.
  static const run::FamilySpec family{"Scala service", "", /*writes_code=*/true, &Commands(),
                                      run::CodeFamilyRun(Commands())};
  return family;
}

}  // namespace vantor::scala_service
