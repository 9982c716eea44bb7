/*
 * Declares the family's single command, openapi, whose factory turns the parsed options into an
 * OpenAPI generator; the list is built once, and AddCommands hands it to the command line as a
 * code family.
 */
#include "tessik/commands.h"

#include <memory>
#include <string>
#include <variant>

#include "cmd/family.h"
#include "dsl/engine/error.h"
#include "tessik/openapi/generator.h"

namespace vantor::tessik {

const std::vector<run::CommandSpec>& Commands() {
  static const std::vector<run::CommandSpec> commands = {
      {"openapi",
       "openapi",
       "生成OpenApi文档文件",
       {{"ov", "version", "v2", "OpenApi版本，默认为v2"}},
       [](const run::Options& options, const run::GenContext&) {
         std::string version;
         // An absent version option leaves the text empty for the generator; a value held as
         // anything but text throws Fault.
         if (auto it = options.find("version"); it != options.end()) {
           const auto* text = std::get_if<std::string>(&it->second);
           if (text == nullptr) throw Fault("openapi: the version option must be text");
           version = *text;
         }
         return std::make_unique<openapi::Generator>(version);
       }},
  };
  return commands;
}

void AddCommands(cmd::Cli& cli) { cmd::AddCodeFamily(cli, Commands()); }

}  // namespace vantor::tessik
