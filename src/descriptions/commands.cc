/*
 * Declares the description-file family as one static table of four commands. Each entry has its
 * names, a route, options bound to fields of that command's Options struct, and a factory that
 * builds its generator. Family wraps the table with a callback that runs descriptions::Generate on
 * the project's description folder, and Generate looks commands up in this same table.
 */
#include "descriptions/commands.h"

#include <memory>
#include <string>

#include "descriptions/api/generator.h"
#include "descriptions/attribute/generator.h"
#include "descriptions/driver.h"
#include "descriptions/schema/generator.h"
#include "descriptions/service/generator.h"

namespace vantor::descriptions {
namespace {

using run::Opt;
using run::PathUse;
using run::RestUse;

// Adapts generator type G and option struct O into a factory. The lambda ignores the GenContext
// and builds G from the options already typed as O. Each command below instantiates it once with
// its own pair.
template <typename G, typename O>
run::GeneratorFactory Make() {
  return run::Typed<O>(
      [](const O& options, const run::GenContext&) { return std::make_unique<G>(options); });
}

}  // namespace

// The second text of each entry, such as "api" or "attribute", is the command Generate matches
// through FindCommand and Family's callback.
const std::vector<run::CommandSpec>& Commands() {
  using ApiOpt = Opt<api::Options>;
  using ServiceOpt = Opt<service::Options>;
  using SchemaOpt = Opt<schema::Options>;
  using AttributeOpt = Opt<attribute::Options>;
  // A function-local static built on first use, so Family can keep a pointer to it. apiType
  // accepts http, grpc and graphql, but the api generator writes a file only for http, so the
  // other two produce nothing. serviceName is marked as a path segment here because the api
  // generator itself checks only apiName. folderName is an optional segment, matching the
  // attribute generator's check only when the folder is non-empty. Options without Default, such
  // as the attribute reference and name lists, carry nothing unless given.
  static const std::vector<run::CommandSpec> commands = {
      {"drume-dsl-api",
       "api",
       "生成应用描述语言Api相关文件",
       "/api",
       "GenerateDslApiCommand",
       {ApiOpt(&api::Options::api_type, "apiType")
            .Flag("at", "api类型：http;grpc;graphql，默认值http")
            .Default("http")
            .Rest()
            .Allowed({"http", "grpc", "graphql"}),
        ApiOpt(&api::Options::api_name, "apiName")
            .Flag("an", "api名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment),
        ApiOpt(&api::Options::service_name, "serviceName")
            .Flag("sn", "相关服务名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment, "service名称"),
        ApiOpt(&api::Options::is_base_curd, "isBaseCurd")
            .Flag("curd", "是否包含curd接口，默认值不包含")
            .Rest()},
       Make<api::Generator, api::Options>()},
      {"drume-dsl-service",
       "service",
       "生成应用描述语言Service相关文件",
       "/service",
       "GenerateDslServiceCommand",
       {ServiceOpt(&service::Options::service_name, "serviceName")
            .Flag("sn", "service名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment),
        ServiceOpt(&service::Options::service_description, "serviceDescription")
            .Flag("sd", "service描述说明")
            .Default("service描述说明")
            .Rest(),
        ServiceOpt(&service::Options::method_name, "methodName")
            .Flag("mn", "method名称,当名称为CURD特殊字符串，生成相应基础curd应用描述文件")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment, "method名称"),
        ServiceOpt(&service::Options::method_description, "methodDescription")
            .Flag("md", "method描述说明")
            .Default("method描述说明")
            .Rest(),
        ServiceOpt(&service::Options::method_type, "methodType")
            .Flag("mt", "method类型：c命令q查询")
            .Default("c")
            .Rest()
            .Allowed({"c", "q"}),
        ServiceOpt(&service::Options::payload_attribute_refs, "payloadAttributeRefs")
            .Flag("pars", "payload字段attribute引用名列表")
            .Rest(),
        ServiceOpt(&service::Options::payload_attribute_names, "payloadAttributeNames")
            .Flag("pans", "payload字段attribute名称列表")
            .Rest(),
        ServiceOpt(&service::Options::result_attribute_refs, "resultAttributeRefs")
            .Flag("rars", "result字段attribute引用名列表")
            .Rest(),
        ServiceOpt(&service::Options::result_attribute_names, "resultAttributeNames")
            .Flag("rans", "result字段attribute名称列表")
            .Rest()},
       Make<service::Generator, service::Options>()},
      {"drume-dsl-schema",
       "schema",
       "生成应用描述语言Schema文件",
       "/schema",
       "GenerateDslSchemaCommand",
       {SchemaOpt(&schema::Options::schema_name, "schemaName")
            .Flag("sn", "schema名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment),
        SchemaOpt(&schema::Options::schema_description, "schemaDescription")
            .Flag("sd", "schema描述说明")
            .Default("schema描述说明")
            .Rest(),
        SchemaOpt(&schema::Options::attribute_refs, "attributeRefs")
            .Flag("ars", "attribute引用名列表")
            .Rest(),
        SchemaOpt(&schema::Options::attribute_names, "attributeNames")
            .Flag("ans", "attribute名称列表")
            .Rest()},
       Make<schema::Generator, schema::Options>()},
      {"drume-dsl-attribute",
       "attribute",
       "生成应用描述语言Attribute文件",
       "/attribute",
       "GenerateDslAttributeCommand",
       {AttributeOpt(&attribute::Options::folder_name, "folderName")
            .Flag("afn", "attribute所在文件夹名称")
            .Rest()
            .Path(PathUse::kOptionalSegment),
        AttributeOpt(&attribute::Options::attribute_name, "attributeName")
            .Flag("an", "attribute名称")
            .Required()
            .Rest(RestUse::kRequired)
            .Path(PathUse::kSegment),
        AttributeOpt(&attribute::Options::attribute_description, "attributeDescription")
            .Flag("ad", "attribute描述说明")
            .Default("attribute描述说明")
            .Rest(),
        AttributeOpt(&attribute::Options::attribute_type_key, "attributeTypeKey")
            .Flag("atk", "attribute类型:primitive,array,schema")
            .Default("primitive")
            .Rest()
            .Allowed({"primitive", "array", "schema"}),
        AttributeOpt(&attribute::Options::attribute_type_value, "attributeTypeValue")
            .Flag("atv", "attribute具体类型值")
            .Default("string")
            .Rest()},
       Make<attribute::Generator, attribute::Options>()},
  };
  // Every caller gets the same table object.
  return commands;
}

// Like Commands, built once and returned by reference.
const run::FamilySpec& Family() {
  // writes_code is false for this family. The pointer to Commands() stays valid because that table
  // is static.
  static const run::FamilySpec family{
      "Description files", "/drume-dsl", /*writes_code=*/false, &Commands(),
      [](const run::Inputs& in, const run::CommandSpec& spec, const run::Options& options,
         std::ostream& notices) {
        // Forwards the project's description folder as the output folder, along with the command,
        // the options and the notices stream. It also passes the run's regeneration record and
        // file reader, so Generate uses them instead of its own defaults.
        return Generate(in.DrumeDir(), spec.command, options, notices, in.regen, in.files);
      }};
  // The same family object on every call.
  return family;
}

}  // namespace vantor::descriptions
