/*
 * Declares the Go service family's four commands as one static table of CommandSpec entries. Each
 * entry gives its names, a description, a path and a command name, then lists its options with
 * Opt's chained setters. Last comes a lambda that turns the parsed options into a generator.
 * Family stores a pointer to this same table and also passes it to CodeFamilyRun, so every user of
 * the family reads the same commands.
 */
#include "go_service/commands.h"

#include <memory>
#include <string>

#include "go_service/domain/generator.h"
#include "go_service/http/generator.h"
#include "go_service/project/generator.h"
#include "go_service/service/generator.h"
#include "go_service/settings.h"
#include "go_service/technology.h"

namespace vantor::go_service {

namespace {

using run::Opt;
using run::PathUse;
using run::RestUse;

}  // namespace

// Each alias ties an option to a member pointer of that command's Options struct, so a member of
// the wrong struct fails to compile.
const std::vector<run::CommandSpec>& Commands() {
  using ProjectOpt = Opt<project::Options>;
  using DomainOpt = Opt<domain::Options>;
  using ServiceOpt = Opt<service::Options>;
  using HttpOpt = Opt<http::Options>;
  // Built on the first call and kept for the program's life; Family relies on this when it stores
  // &Commands(). The options differ only in their setters: each name option pairs Required with
  // Rest(RestUse::kRequired), Default supplies "k8s", "entity" or "beego", and Allowed limits a
  // value to the list its function returns.
  static const std::vector<run::CommandSpec> commands = {
      {"go-project",
       "go-project",
       "生成golang企业与互联网通用项目代码脚手架",
       "/project",
       "GenerateProjectSkeletonCommand",
       {ProjectOpt(&project::Options::web_framework, "webFramework")
            .Flag("wf", "输入端口web框架，默认不生成web框架脚手架代码")
            .Rest()
            .Allowed(WebFrameworks()),
        ProjectOpt(&project::Options::persistence_framework, "persistenceFramework")
            .Flag("pf", "数据持久化框架，默认不生成数据持久化脚手架代码")
            .Rest()
            .Allowed(PersistenceFrameworks()),
        ProjectOpt(&project::Options::mom_framework, "momFramework")
            .Flag("mf", "输入端口消息中间件框架，默认不生成消息中间件输入端口脚手架代码")
            .Rest()
            .Allowed(MomFrameworks()),
        ProjectOpt(&project::Options::deploy_way, "deployWay")
            .Flag("dw", "项目部署方式")
            .Default("k8s")
            .Rest()
            .Allowed(DeployWays())},
       run::Typed<project::Options>(
           [](const project::Options& options, const run::GenContext& context) {
             // LoadSettings runs each time a generator is made, not when the table is built.
             return std::make_unique<project::Generator>(options, LoadSettings(), context);
           })},
      {"domain",
       "domain",
       "生成golang企业与互联网通用项目各种領域模型及相关文件",
       "/domain",
       "GenerateDomainModelCommand",
       {DomainOpt(&domain::Options::model_name, "modelName")
            .Flag("mn", "領域模型名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment),
        DomainOpt(&domain::Options::model_type, "modelType")
            .Flag("mt", "領域模型类型")
            .Default("entity")
            .Rest(RestUse::kRequired)
            .Allowed(domain::ModelTypes()),
        DomainOpt(&domain::Options::parent_path, "parentPath")
            .Flag("pp", "領域模型父模块路径")
            .Rest()
            .Path(PathUse::kPackagePath),
        DomainOpt(&domain::Options::persistence_framework, "persistenceFramework")
            .Flag("pf", "領域模型持久化框架，生成基于框架的模型持久化代码")
            .Rest()
            .Allowed(PersistenceFrameworks())},
       run::Typed<domain::Options>(
           [](const domain::Options& options, const run::GenContext& context) {
             return std::make_unique<domain::Generator>(options, LoadSettings(), context);
           })},
      {"service",
       "service",
       "生成golang项目应用服务相关文件",
       "/service",
       "GenerateApplicationServiceCommand",
       {ServiceOpt(&service::Options::service_name, "serviceName")
            .Flag("sn", "服务名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment),
        ServiceOpt(&service::Options::parent_module_name, "parentModuleName")
            .Flag("pn", "服务父模块名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kPackagePath)},
       run::Typed<service::Options>([](const service::Options& options, const run::GenContext&) {
         // The service generator takes no GenContext, so this lambda leaves the context parameter
         // unnamed and passes only the options and the settings.
         return std::make_unique<service::Generator>(options, LoadSettings());
       })},
      {"http",
       "http",
       "生成golang项目http协议端口相关文件",
       "/api/http",
       "GenerateHttpApiCommand",
       {HttpOpt(&http::Options::schema_name, "schemaName")
            .Flag("sn", "关联schema名称")
            .Rest()
            .Path(PathUse::kOptionalSegment),
        HttpOpt(&http::Options::service_parent_module_name, "serviceParentModuleName")
            .Flag("sfn", "关联服务父模块名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kPackagePath),
        HttpOpt(&http::Options::route_name, "routeName")
            .Flag("rn", "http路由模块名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment),
        HttpOpt(&http::Options::web_framework, "webFramework")
            .Flag("wf", "web框架，默认使用beego框架")
            .Default("beego")
            .Rest()
            .Allowed(WebFrameworks())},
       run::Typed<http::Options>([](const http::Options& options, const run::GenContext& context) {
         return std::make_unique<http::Generator>(options, LoadSettings(), context);
       })},
  };
  return commands;
}

const run::FamilySpec& Family() {
  // The family spec is also a function-local static, and the table it points to is built by the
  // first Commands call.
  static const run::FamilySpec family{"Go service", "/korvo", /*writes_code=*/true, &Commands(),
                                      run::CodeFamilyRun(Commands())};
  return family;
}

}  // namespace vantor::go_service
