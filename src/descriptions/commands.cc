#include "descriptions/commands.h"

#include <memory>
#include <string>

#include "cmd/family.h"
#include "descriptions/api/generator.h"
#include "descriptions/attribute/generator.h"
#include "descriptions/driver.h"
#include "descriptions/schema/generator.h"
#include "descriptions/service/generator.h"

namespace vantor::descriptions {
namespace {

using run::FlagKind;

template <typename G>
run::GeneratorFactory Make() {
  return [](const run::Options& options, const run::GenContext&) {
    return std::make_unique<G>(options);
  };
}

}  // namespace

const std::vector<run::CommandSpec>& Commands() {
  static const std::vector<run::CommandSpec> commands = {
      {"drume-dsl-api",
       "api",
       "生成应用描述语言Api相关文件",
       {{"at", "apiType", "http", "api类型：http;grpc;graphql，默认值http"},
        {"an", "apiName", "", "api名称", true},
        {"sn", "serviceName", "", "相关服务名称", true},
        {"curd", "isBaseCurd", "", "是否包含curd接口，默认值不包含", false, FlagKind::kBool}},
       Make<api::Generator>()},
      {"drume-dsl-service",
       "service",
       "生成应用描述语言Service相关文件",
       {{"sn", "serviceName", "", "service名称", true},
        {"sd", "serviceDescription", "service描述说明", "service描述说明"},
        {"mn", "methodName", "", "method名称,当名称为CURD特殊字符串，生成相应基础curd应用描述文件",
         true},
        {"md", "methodDescription", "method描述说明", "method描述说明"},
        {"mt", "methodType", "c", "method类型：c命令q查询"},
        {"pars", "payloadAttributeRefs", "", "payload字段attribute引用名列表", false,
         FlagKind::kList},
        {"pans", "payloadAttributeNames", "", "payload字段attribute名称列表", false,
         FlagKind::kList},
        {"rars", "resultAttributeRefs", "", "result字段attribute引用名列表", false,
         FlagKind::kList},
        {"rans", "resultAttributeNames", "", "result字段attribute名称列表", false,
         FlagKind::kList}},
       Make<service::Generator>()},
      {"drume-dsl-schema",
       "schema",
       "生成应用描述语言Schema文件",
       {{"sn", "schemaName", "", "schema名称", true},
        {"sd", "schemaDescription", "schema描述说明", "schema描述说明"},
        {"ars", "attributeRefs", "", "attribute引用名列表", false, FlagKind::kList},
        {"ans", "attributeNames", "", "attribute名称列表", false, FlagKind::kList}},
       Make<schema::Generator>()},
      {"drume-dsl-attribute",
       "attribute",
       "生成应用描述语言Attribute文件",
       {{"afn", "folderName", "", "attribute所在文件夹名称"},
        {"an", "attributeName", "", "attribute名称", true},
        {"ad", "attributeDescription", "attribute描述说明", "attribute描述说明"},
        {"atk", "attributeTypeKey", "primitive", "attribute类型:primitive,array,schema"},
        {"atv", "attributeTypeValue", "string", "attribute具体类型值"}},
       Make<attribute::Generator>()},
  };
  return commands;
}

void AddCommands(cmd::Cli& cli) {
  cmd::AddFamily(
      cli, Commands(),
      [](const run::Inputs& in, const run::CommandSpec& spec, const run::Options& options,
         std::ostream& notices) { return Generate(in.DrumeDir(), spec.command, options, notices); },
      /*ignore_positionals=*/false);
}

}  // namespace vantor::descriptions
