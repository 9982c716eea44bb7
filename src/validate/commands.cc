/*
 * Adds the validate and schema sub-commands to the command line. Each keeps its parsed values in a
 * shared_ptr that its callback captures, because the parser fills them and the callback reads them
 * after AddValidate or AddSchema has returned. Both callbacks print to the Cli's streams and set
 * its status.
 */
#include "validate/commands.h"

#include <memory>
#include <new>
#include <string>

#include "base/error.h"
#include "run/large_stack.h"
#include "validate/json_schemas.h"
#include "validate/validate.h"

namespace vantor::validate {
namespace {

struct ValidateFlags {
  std::string drumesPath = cmd::HomeFolder("drumes");
  std::string drumeName;
  std::string format = "text";
  bool strict = false;
};

void AddValidate(cmd::Cli& cli) {
  auto flags = std::make_shared<ValidateFlags>();
  CLI::App* sub = cli.root().add_subcommand(
      "validate", "检查drume中的全部描述文件，一次列出所有问题（文件:行:列），不写任何文件");
  sub->add_option("-e,--drumesPath", flags->drumesPath, "drume文件夹路径")->capture_default_str();
  sub->add_option("-n,--drumeName", flags->drumeName, "drume名称")->required();
  sub->add_option("--format", flags->format, "输出格式：text或json")
      ->check(CLI::IsMember({"text", "json"}))
      ->capture_default_str();
  sub->add_flag("--strict", flags->strict, "警告也算作错误");
  sub->callback([&cli, flags] {
    // The two parts are joined with no separator added: "/a/" and "b" give "/a/b", but "/a" and
    // "b" give "/ab".
    const std::string drume_dir = flags->drumesPath + flags->drumeName;
    try {
      Outcome outcome;
      // The status is 1 with any error, or with any warning under --strict; a Fault or running out
      // of memory also gives 1.
      run::RunOnLargeStack([&] { outcome = Validate(drume_dir); });
      cli.out() << (flags->format == "json" ? FormatJson(outcome, flags->strict)
                                            : FormatText(outcome, drume_dir, flags->strict));
      cli.out().flush();
      cli.SetStatus(ExitStatus(outcome, flags->strict));
    } catch (const Fault& e) {
      cli.err() << e.what();
      cli.SetStatus(1);
    } catch (const std::bad_alloc&) {
      cli.err() << "内存不足，无法完成检查";
      cli.SetStatus(1);
    }
  });
}

void AddSchema(cmd::Cli& cli) {
  auto kind = std::make_shared<std::string>();
  std::string kinds;
  // The kinds are joined by ", " in kSchemaKinds order for the help texts and the error line.
  for (const char* k : kSchemaKinds) kinds += (kinds.empty() ? "" : ", ") + std::string(k);
  CLI::App* sub = cli.root().add_subcommand(
      "schema", "输出一种描述文件的JSON Schema，供编辑器检查和补全（" + kinds + "）");
  sub->add_option("KIND", *kind, "描述文件的种类：" + kinds)->required();
  sub->callback([&cli, kind, kinds] {
    for (const JsonSchemaFile& f : JsonSchemaFiles()) {
      // The kind "method" matches the embedded "method.schema.json"; an unknown kind lists the
      // choices and sets status 1.
      if (f.name == *kind + ".schema.json") {
        cli.out() << f.bytes;
        cli.out().flush();
        return;
      }
    }
    cli.err() << "没有这种描述文件：" << *kind << "；可选：" << kinds << "\n";
    cli.SetStatus(1);
  });
}

}  // namespace

void AddCommands(cmd::Cli& cli) {
  AddValidate(cli);
  AddSchema(cli);
}

}  // namespace vantor::validate
