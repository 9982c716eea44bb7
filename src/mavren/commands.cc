/*
 * Registers four gen sub-commands that write description files. Each command keeps its flag values
 * in a shared struct whose member initializers are the defaults shown in help, and CLI11 writes
 * parsed flags straight into its members. When the sub-command runs, its callback turns the struct
 * into run::Options under fixed keys. Through cli.RunGen it then calls Generate on the output
 * folder, with a command name the driver maps to a generator.
 */
#include "mavren/commands.h"

#include <memory>
#include <string>
#include <vector>

#include "mavren/driver.h"
#include "run/options.h"

namespace vantor::mavren {

namespace {

CLI::Option* AddText(CLI::App* sub, const std::string& flag, std::string* value,
                     const std::string& description) {
  // capture_default_str records the bound value as it is at this point, so the initializer values
  // appear as defaults in help.
  return sub->add_option("--" + flag, *value, description)->capture_default_str();
}

// One value per occurrence, each exactly as written: no splitting at commas or blanks.
CLI::Option* AddList(CLI::App* sub, const std::string& flag, std::vector<std::string>* values,
                     const std::string& description) {
  // expected(1) with TakeAll means "--pars a --pars b" yields {"a", "b"}; with extra arguments
  // refused, a second value after one --pars is not taken by this option.
  return sub->add_option("--" + flag, *values, description)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// The run handler: the options from the flag values, the driver on the description folder. The
// flag values are shared with the handler so they live as long as the command line binding them.
template <typename Values>
void OnRun(cmd::Cli& cli, CLI::App* sub, std::shared_ptr<Values> values, const char* command) {
  // cli is captured by reference, so the Cli must outlive parsing; the shared pointer keeps the
  // values alive for the callback.
  sub->callback([&cli, values, command] {
    // Converted only when the command runs, after parsing has filled every member.
    run::Options options = values->ToOptions();
    cli.RunGen([&](std::ostream& notices) {
      return Generate(cli.DrumeOutDir(), command, options, notices);
    });
  });
}

struct ApiValues {
  std::string at = "http", an, sn;
  // Set only by the --curd flag; it reaches the generator as isBaseCurd.
  bool curd = false;
  run::Options ToOptions() const {
    return {{"apiType", at}, {"apiName", an}, {"serviceName", sn}, {"isBaseCurd", curd}};
  }
};

struct ServiceValues {
  std::string sn, sd = "service描述说明", mn, md = "method描述说明", mt = "c";
  // Each list collects every occurrence of its flag, in order, and stays empty when the flag is
  // absent.
  std::vector<std::string> pars, pans, rars, rans;
  run::Options ToOptions() const {
    return {{"serviceName", sn},
            {"serviceDescription", sd},
            {"methodName", mn},
            {"methodDescription", md},
            {"methodType", mt},
            {"payloadAttributeRefs", pars},
            {"payloadAttributeNames", pans},
            {"resultAttributeRefs", rars},
            {"resultAttributeNames", rans}};
  }
};

struct SchemaValues {
  std::string sn, sd = "schema描述说明";
  std::vector<std::string> ars, ans;
  run::Options ToOptions() const {
    return {{"schemaName", sn},
            {"schemaDescription", sd},
            {"attributeRefs", ars},
            {"attributeNames", ans}};
  }
};

struct AttributeValues {
  std::string afn, an, ad = "attribute描述说明", atk = "primitive", atv = "string";
  run::Options ToOptions() const {
    return {{"folderName", afn},
            {"attributeName", an},
            {"attributeDescription", ad},
            {"attributeTypeKey", atk},
            {"attributeTypeValue", atv}};
  }
};

void AddApi(cmd::Cli& cli) {
  auto v = std::make_shared<ApiValues>();
  CLI::App* sub = cli.AddGenSubCmd("drume-dsl-api", "生成应用描述语言Api相关文件");
  AddText(sub, "at", &v->at, "api类型：http;grpc;graphql，默认值http");
  // Required flags make CLI11 reject the command before the callback runs.
  AddText(sub, "an", &v->an, "api名称")->required();
  AddText(sub, "sn", &v->sn, "相关服务名称")->required();
  sub->add_flag("--curd", v->curd, "是否包含curd接口，默认值不包含");
  OnRun(cli, sub, v, "api");
}

void AddService(cmd::Cli& cli) {
  auto v = std::make_shared<ServiceValues>();
  CLI::App* sub = cli.AddGenSubCmd("drume-dsl-service", "生成应用描述语言Service相关文件");
  AddText(sub, "sn", &v->sn, "service名称")->required();
  AddText(sub, "sd", &v->sd, "service描述说明");
  AddText(sub, "mn", &v->mn, "method名称,当名称为CURD特殊字符串，生成相应基础curd应用描述文件")
      ->required();
  AddText(sub, "md", &v->md, "method描述说明");
  AddText(sub, "mt", &v->mt, "method类型：c命令q查询");
  AddList(sub, "pars", &v->pars, "payload字段attribute引用名列表");
  AddList(sub, "pans", &v->pans, "payload字段attribute名称列表");
  AddList(sub, "rars", &v->rars, "result字段attribute引用名列表");
  AddList(sub, "rans", &v->rans, "result字段attribute名称列表");
  OnRun(cli, sub, v, "service");
}

void AddSchema(cmd::Cli& cli) {
  auto v = std::make_shared<SchemaValues>();
  CLI::App* sub = cli.AddGenSubCmd("drume-dsl-schema", "生成应用描述语言Schema文件");
  AddText(sub, "sn", &v->sn, "schema名称")->required();
  AddText(sub, "sd", &v->sd, "schema描述说明");
  AddList(sub, "ars", &v->ars, "attribute引用名列表");
  AddList(sub, "ans", &v->ans, "attribute名称列表");
  OnRun(cli, sub, v, "schema");
}

void AddAttribute(cmd::Cli& cli) {
  auto v = std::make_shared<AttributeValues>();
  CLI::App* sub = cli.AddGenSubCmd("drume-dsl-attribute", "生成应用描述语言Attribute文件");
  // afn is optional and defaults to empty text, passed on as folderName.
  AddText(sub, "afn", &v->afn, "attribute所在文件夹名称");
  AddText(sub, "an", &v->an, "attribute名称")->required();
  AddText(sub, "ad", &v->ad, "attribute描述说明");
  AddText(sub, "atk", &v->atk, "attribute类型:primitive,array,schema");
  AddText(sub, "atv", &v->atv, "attribute具体类型值");
  OnRun(cli, sub, v, "attribute");
}

}  // namespace

// Each Add call creates its own value struct, so the four commands never share flag storage.
void AddCommands(cmd::Cli& cli) {
  AddApi(cli);
  AddService(cli);
  AddSchema(cli);
  AddAttribute(cli);
}

}  // namespace vantor::mavren
