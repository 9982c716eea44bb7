/*
 * Declares the one OpenAPI command and the family that carries it. The table binds the version and
 * port flags into Options and builds a Generator from them. Family points at that same static
 * table and builds its run from it.
 */
#include "openapi/commands.h"

#include <memory>
#include <string>

#include "openapi/generator.h"

namespace vantor::openapi {

const std::vector<run::CommandSpec>& Commands() {
  using OpenapiOpt = run::Opt<Options>;
  static const std::vector<run::CommandSpec> commands = {
      {"openapi",
       "openapi",
       "生成OpenApi文档文件",
       "/openapi",
       "GenerateOpenapiCommand",
       {OpenapiOpt(&Options::version, "version")
            .Flag("ov", "OpenApi版本，默认为v2")
            .Default("v2")
            .Rest(run::RestUse::kRequired),
        OpenapiOpt(&Options::port, "port")
            .Flag("port",
                  "文档描述的服务端口：beego为Go服务族生成的beego服务（响应信封、只用JSON），默认为"
                  "描述本"
                  "身")
            .Allowed({"beego"})},
       run::Typed<Options>([](const Options& options, const run::GenContext&) {
         // Each call of this factory makes a new Generator, so definitions gathered in one run
         // never reach the next.
         return std::make_unique<Generator>(options.version, options.port);
       })},
  };
  return commands;
}

const run::FamilySpec& Family() {
  static const run::FamilySpec family{"OpenAPI", "/tessik", /*writes_code=*/true, &Commands(),
                                      run::CodeFamilyRun(Commands())};
  return family;
}

}  // namespace vantor::openapi
