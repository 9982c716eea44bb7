#include "scala_service/commands.h"

#include <memory>
#include <string>

#include "cmd/family.h"
#include "scala_service/actor/generator.h"
#include "scala_service/domain/generator.h"
#include "scala_service/http/generator.h"
#include "scala_service/project/generator.h"
#include "scala_service/read/generator.h"

namespace vantor::scala_service {

const std::vector<run::CommandSpec>& Commands() {
  static const std::vector<run::CommandSpec> commands = {
      {"akka-read",
       "read",
       "生成基于akka的企业与互联网响应式事件溯源读模型相关文件",
       {{"spn", "subProjectName", "", "子模块名称"},
        {"mn", "modelName", "", "读模型名称", true},
        {"pf", "persistenceFramework", "", "读模型持久化框架，生成基于框架的模型持久化代码"}},
       [](const run::Options& options, const run::GenContext&) {
         return std::make_unique<read::Generator>(options);
       }},
      {"akka-domain",
       "domain",
       "生成基于akka的企业与互联网响应式事件溯源各种領域模型及相关文件",
       {{"spn", "subProjectName", "", "子模块名称"},
        {"mn", "modelName", "", "領域模型名称", true},
        {"mt", "modelType", "anemicDomainModel", "領域模型类型"},
        {"pp", "parentPath", "", "領域模型父模块路径"},
        {"pf", "persistenceFramework", "", "領域模型持久化框架，生成基于框架的模型持久化代码"}},
       [](const run::Options& options, const run::GenContext&) {
         return domain::NewGenerator(options);
       }},
      {"akka-actor",
       "actor",
       "生成基于akka的企业与互联网响应式事件溯源项目Actor行为相关文件",
       {{"spn", "subProjectName", "", "子模块名称"},
        {"at", "actorType", "entityBehavior",
         "Actor行为类型.entityBehavior:实体行为,serviceBehavior:代理服务与单一服务行为,"
         "shardRepositoryBehavior:分片实体仓储行为"},
        {"an", "actorName", "", "名称，生成相关Actor行为"},
        {"pn", "parentModuleName", "", "父模块名称", true}},
       [](const run::Options& options, const run::GenContext&) {
         return std::make_unique<actor::Generator>(options);
       }},
      {"akka-http",
       "http",
       "生成基于akka的企业与互联网响应式事件溯源项目http协议端口相关文件",
       {{"spn", "subProjectName", "", "子模块名称"},
        {"sfn", "serviceParentModuleName", "", "关联服务父模块名称"},
        {"rn", "routeName", "", "http路由模块名称", true},
        {"mn", "modelName", "", "模型名称"}},
       [](const run::Options& options, const run::GenContext&) {
         return std::make_unique<http::Generator>(options);
       }},
      {"akka-project",
       "project",
       "生成基于akka的企业与互联网响应式事件溯源项目的构建、配置、共用声明与启动入口",
       {{"spn", "subProjectName", "", "子模块名称"},
        {"pn", "parentModuleName", "", "Actor行为所在的父模块名称"}},
       [](const run::Options& options, const run::GenContext&) {
         return std::make_unique<project::Generator>(options);
       }},
  };
  return commands;
}

void AddCommands(cmd::Cli& cli) { cmd::AddCodeFamily(cli, Commands()); }

}  // namespace vantor::scala_service
