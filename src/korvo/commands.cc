/*
 * Registers each Go generator sub-command under gen from a static table of command and flag specs.
 * AddCommand turns one spec into a CLI11 sub-command whose flags write into a shared vector of
 * strings. Its callback copies those strings into driver options keyed by each flag's key, then
 * calls Generate with the command name. The callbacks hold references to the table and its specs,
 * so these must outlive them.
 */
#include "korvo/commands.h"

#include <memory>
#include <string>
#include <vector>

#include "korvo/driver.h"

namespace vantor::korvo {
namespace {

struct FlagSpec {
  const char* flag;  // long name, given with two dashes
  const char* key;   // option key of the driver
  const char* default_value;
  const char* description;
  bool required;
};

struct CommandSpec {
  const char* name;  // also the driver command
  const char* description;
  std::vector<FlagSpec> flags;
};

// A function-local static, so the specs live for the whole program and the references AddCommand's
// callbacks keep into it stay valid.
const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = {
      {"go-project",
       "生成golang企业与互联网通用项目代码脚手架",
       {{"wf", "webFramework", "", "输入端口web框架，默认不生成web框架脚手架代码", false},
        {"pf", "persistenceFramework", "", "数据持久化框架，默认不生成数据持久化脚手架代码", false},
        {"mf", "momFramework", "", "输入端口消息中间件框架，默认不生成消息中间件输入端口脚手架代码",
         false},
        {"dw", "deployWay", "k8s", "项目部署方式", false}}},
      {"domain",
       "生成golang企业与互联网通用项目各种領域模型及相关文件",
       {{"mn", "modelName", "", "領域模型名称", true},
        {"mt", "modelType", "entity", "領域模型类型", false},
        {"pp", "parentPath", "", "領域模型父模块路径", false},
        {"pf", "persistenceFramework", "", "領域模型持久化框架，生成基于框架的模型持久化代码",
         false}}},
      {"service",
       "生成golang项目应用服务相关文件",
       {{"sn", "serviceName", "", "服务名称", true},
        {"pn", "parentModuleName", "", "服务父模块名称", true}}},
      {"http",
       "生成golang项目http协议端口相关文件",
       {{"sn", "schemaName", "", "关联schema名称", false},
        {"sfn", "serviceParentModuleName", "", "关联服务父模块名称", true},
        {"rn", "routeName", "", "http路由模块名称", true},
        {"wf", "webFramework", "beego", "web框架，默认使用beego框架", false}}},
  };
  return commands;
}

void AddCommand(cmd::Cli& cli, const CommandSpec& spec) {
  CLI::App* sub = cli.AddGenSubCmd(spec.name, spec.description);
  // Flag values live as long as the command's callback, which owns them.
  auto values = std::make_shared<std::vector<std::string>>();
  // Reserving first is required: add_option binds to values->back(), and a reallocation on a later
  // push_back would leave earlier bindings pointing at freed strings.
  values->reserve(spec.flags.size());
  for (const FlagSpec& f : spec.flags) {
    values->push_back(f.default_value);
    CLI::Option* opt = sub->add_option(std::string("--") + f.flag, values->back(), f.description);
    // Only a non-empty default is captured for help output; an empty default_value means the flag
    // has none.
    if (*f.default_value) opt->capture_default_str();
    if (f.required) opt->required();
  }
  // Positional arguments are accepted and ignored.
  auto ignored = std::make_shared<std::vector<std::string>>();
  // An empty group hides this catch-all option from help.
  sub->add_option("args", *ignored)->group("");
  sub->callback([&cli, &spec, values, ignored] {
    cli.RunGen([&](std::ostream& notices) {
      run::Options options;
      // Slot i was pushed for flag i in the same order. For example, for http, (*values)[3] holds
      // --wf, which is "beego" unless given.
      for (size_t i = 0; i < spec.flags.size(); ++i) options[spec.flags[i].key] = (*values)[i];
      return Generate(cli.DrumeDir(), cli.CodeOutDir(), spec.name, options, notices);
    });
  });
}

}  // namespace

void AddCommands(cmd::Cli& cli) {
  for (const CommandSpec& spec : Commands()) AddCommand(cli, spec);
}

}  // namespace vantor::korvo
