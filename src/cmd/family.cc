#include "cmd/family.h"

#include <memory>

namespace vantor::cmd {
namespace {

// The storage a sub-command's flags write into; it lives as long as the command's callback.
struct FlagValues {
  std::vector<std::string> text;
  std::vector<std::vector<std::string>> list;
  std::unique_ptr<bool[]> flag;

  explicit FlagValues(size_t n) : text(n), list(n), flag(new bool[n]()) {}
};

void AddCommand(Cli& cli, const run::CommandSpec& spec, const RunCommand& run,
                bool ignore_positionals) {
  CLI::App* sub = cli.AddGenSubCmd(spec.name, spec.description);
  auto values = std::make_shared<FlagValues>(spec.flags.size());
  for (size_t i = 0; i < spec.flags.size(); ++i) {
    const run::FlagSpec& f = spec.flags[i];
    const std::string name = "--" + f.flag;
    CLI::Option* opt = nullptr;
    switch (f.kind) {
      case run::FlagKind::kText:
        values->text[i] = f.default_value;
        opt = sub->add_option(name, values->text[i], f.description);
        if (!f.default_value.empty()) opt->capture_default_str();
        break;
      case run::FlagKind::kList:
        // One value per occurrence, each exactly as written: no splitting at commas or blanks.
        opt = sub->add_option(name, values->list[i], f.description)
                  ->expected(1)
                  ->allow_extra_args(false)
                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        break;
      case run::FlagKind::kBool:
        opt = sub->add_flag(name, values->flag[i], f.description);
        break;
    }
    if (f.required) opt->required();
  }
  std::shared_ptr<std::vector<std::string>> ignored;
  if (ignore_positionals) {
    ignored = std::make_shared<std::vector<std::string>>();
    sub->add_option("args", *ignored)->group("");
  }
  sub->callback([&cli, &spec, run, values, ignored] {
    run::Options options;
    for (size_t i = 0; i < spec.flags.size(); ++i) {
      const run::FlagSpec& f = spec.flags[i];
      switch (f.kind) {
        case run::FlagKind::kText:
          options[f.key] = values->text[i];
          break;
        case run::FlagKind::kList:
          options[f.key] = values->list[i];
          break;
        case run::FlagKind::kBool:
          options[f.key] = values->flag[i];
          break;
      }
    }
    cli.RunGen([&](std::ostream& notices) { return run(cli.Inputs(), spec, options, notices); });
  });
}

}  // namespace

void AddFamily(Cli& cli, const std::vector<run::CommandSpec>& table, RunCommand run,
               bool ignore_positionals) {
  for (const run::CommandSpec& spec : table) AddCommand(cli, spec, run, ignore_positionals);
}

void AddCodeFamily(Cli& cli, const std::vector<run::CommandSpec>& table) {
  AddFamily(
      cli, table,
      [&table](const run::Inputs& in, const run::CommandSpec& spec, const run::Options& options,
               std::ostream& notices) {
        return run::GenerateFromTable(table, in.DrumeDir(), in.CodeOutDir(), spec.command, options,
                                      notices);
      },
      /*ignore_positionals=*/true);
}

}  // namespace vantor::cmd
