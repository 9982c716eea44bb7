#include "openapi/commands.h"

#include <memory>
#include <string>
#include <variant>

#include "base/error.h"
#include "cmd/family.h"
#include "openapi/generator.h"

namespace vantor::openapi {

const std::vector<run::CommandSpec>& Commands() {
  static const std::vector<run::CommandSpec> commands = {
      {"openapi",
       "openapi",
       "生成OpenApi文档文件",
       {{"ov", "version", "v2", "OpenApi版本，默认为v2"},
        {"port", "port", "",
         "文档描述的服务端口：beego为Go服务族生成的beego服务（响应信封、只用JSON），默认为描述本"
         "身"}},
       [](const run::Options& options, const run::GenContext&) {
         auto text = [&](const char* key) {
           auto it = options.find(key);
           if (it == options.end()) return std::string();
           const auto* value = std::get_if<std::string>(&it->second);
           if (value == nullptr)
             throw Fault(std::string("openapi: the ") + key + " option must be text");
           return *value;
         };
         const std::string port = text("port");
         if (!port.empty() && port != "beego") {
           throw Error("--port 的值 \"" + port + "\" 无效：可选的值只有 beego（或不给出）");
         }
         return std::make_unique<openapi::Generator>(text("version"), port);
       }},
  };
  return commands;
}

void AddCommands(cmd::Cli& cli) { cmd::AddCodeFamily(cli, Commands()); }

}  // namespace vantor::openapi
