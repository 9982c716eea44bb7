#include "go_service/commands.h"

#include <memory>
#include <string>

#include "cmd/family.h"
#include "go_service/domain/generator.h"
#include "go_service/http/generator.h"
#include "go_service/project/generator.h"
#include "go_service/service/generator.h"
#include "go_service/settings.h"

namespace vantor::go_service {

const std::vector<run::CommandSpec>& Commands() {
  static const std::vector<run::CommandSpec> commands = {
      {"go-project",
       "go-project",
       "生成golang企业与互联网通用项目代码脚手架",
       {{"wf", "webFramework", "", "输入端口web框架，默认不生成web框架脚手架代码"},
        {"pf", "persistenceFramework", "", "数据持久化框架，默认不生成数据持久化脚手架代码"},
        {"mf", "momFramework", "",
         "输入端口消息中间件框架，默认不生成消息中间件输入端口脚手架代码"},
        {"dw", "deployWay", "k8s", "项目部署方式"}},
       [](const run::Options& options, const run::GenContext&) {
         return std::make_unique<project::Generator>(options, LoadSettings());
       }},
      {"domain",
       "domain",
       "生成golang企业与互联网通用项目各种領域模型及相关文件",
       {{"mn", "modelName", "", "領域模型名称", true},
        {"mt", "modelType", "entity", "領域模型类型"},
        {"pp", "parentPath", "", "領域模型父模块路径"},
        {"pf", "persistenceFramework", "", "領域模型持久化框架，生成基于框架的模型持久化代码"}},
       [](const run::Options& options, const run::GenContext& context) {
         return std::make_unique<domain::Generator>(options, LoadSettings(), context);
       }},
      {"service",
       "service",
       "生成golang项目应用服务相关文件",
       {{"sn", "serviceName", "", "服务名称", true},
        {"pn", "parentModuleName", "", "服务父模块名称", true}},
       [](const run::Options& options, const run::GenContext&) {
         return std::make_unique<service::Generator>(options, LoadSettings());
       }},
      {"http",
       "http",
       "生成golang项目http协议端口相关文件",
       {{"sn", "schemaName", "", "关联schema名称"},
        {"sfn", "serviceParentModuleName", "", "关联服务父模块名称", true},
        {"rn", "routeName", "", "http路由模块名称", true},
        {"wf", "webFramework", "beego", "web框架，默认使用beego框架"}},
       [](const run::Options& options, const run::GenContext& context) {
         return std::make_unique<http::Generator>(options, LoadSettings(), context);
       }},
  };
  return commands;
}

void AddCommands(cmd::Cli& cli) { cmd::AddCodeFamily(cli, Commands()); }

}  // namespace vantor::go_service
