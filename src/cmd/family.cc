/*
 * Turns each row of a family's command table into a sub-command under `gen`. Flag values are held
 * in one shared FlagValues, indexed by the option's position in the table. The callback captures
 * that storage, so the references CLI11 writes into stay valid. When the command runs, the
 * callback copies every flagged value into a fresh options map keyed by the option's key and hands
 * it, with the run's inputs, to the family's run inside Cli::RunGen.
 */
#include "cmd/family.h"

#include <memory>

namespace vantor::cmd {
namespace {

// The storage a sub-command's flags write into; it lives as long as the command's callback.
struct FlagValues {
  std::vector<std::string> text;
  std::vector<std::vector<std::string>> list;
  // A plain bool array, because std::vector<bool> cannot hand out the bool& that add_flag binds
  // to; the trailing () starts every entry as false.
  std::unique_ptr<bool[]> flag;

  // Slots exist for every option, so an option without a flag just leaves its slot unused.
  explicit FlagValues(size_t n) : text(n), list(n), flag(new bool[n]()) {}
};

// The flag's description, followed by the values it allows when it lists them.
std::string HelpText(const run::OptionSpec& option) {
  if (option.allowed.empty()) return option.description;
  // For example, a description "mode" with allowed values gets the joined AllowedList appended
  // inside the note, so help shows the choices.
  return option.description + "（可选的值：" + option.AllowedList() + "）";
}

void AddCommand(Cli& cli, const run::CommandSpec& spec, const run::RunCommand& run,
                bool ignore_positionals) {
  CLI::App* sub = cli.AddGenSubCmd(spec.name, spec.description);
  auto values = std::make_shared<FlagValues>(spec.options.size());
  for (size_t i = 0; i < spec.options.size(); ++i) {
    const run::OptionSpec& f = spec.options[i];
    // An option with no flag gets no command-line flag here and no entry in the options map below.
    if (f.flag.empty()) continue;
    const std::string name = "--" + f.flag;
    CLI::Option* opt = nullptr;
    switch (f.kind) {
      case run::OptionKind::kText:
        values->text[i] = f.default_value;
        opt = sub->add_option(name, values->text[i], HelpText(f));
        // Only a non-empty default is shown in the help text.
        if (!f.default_value.empty()) opt->capture_default_str();
        break;
      case run::OptionKind::kList:
        // One value per occurrence, each exactly as written: no splitting at commas or blanks.
        opt = sub->add_option(name, values->list[i], f.description)
                  ->expected(1)
                  ->allow_extra_args(false)
                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        break;
      case run::OptionKind::kBool:
        opt = sub->add_flag(name, values->flag[i], f.description);
        break;
    }
    if (f.required) opt->required();
  }
  // Families that write code accept stray positional arguments into a hidden option (group ""), so
  // they neither fail the parse nor show in help.
  std::shared_ptr<std::vector<std::string>> ignored;
  if (ignore_positionals) {
    ignored = std::make_shared<std::vector<std::string>>();
    sub->add_option("args", *ignored)->group("");
  }
  // cli and spec are captured by reference, which is why the family must outlive cli; values and
  // ignored are shared pointers kept alive by the callback.
  sub->callback([&cli, &spec, run, values, ignored] {
    run::Options options;
    for (size_t i = 0; i < spec.options.size(); ++i) {
      const run::OptionSpec& f = spec.options[i];
      if (f.flag.empty()) continue;
      switch (f.kind) {
        case run::OptionKind::kText:
          options[f.key] = values->text[i];
          break;
        case run::OptionKind::kList:
          options[f.key] = values->list[i];
          break;
        case run::OptionKind::kBool:
          options[f.key] = values->flag[i];
          break;
      }
    }
    // The allowed-value check runs inside the generate callback, so anything it throws goes
    // through the same reporting RunGen gives a generation error.
    cli.RunGen([&](std::ostream& notices) {
      run::CheckAllowed(spec, options, run::OptionNaming::kFlag);
      // Inputs is read only now, after parsing, so a value set in the configuration store before
      // the run is the one used.
      return run(cli.Inputs(), spec, options, notices);
    });
  });
}

}  // namespace

void AddFamily(Cli& cli, const run::FamilySpec& family) {
  for (const run::CommandSpec& spec : *family.commands) {
    AddCommand(cli, spec, family.run, /*ignore_positionals=*/family.writes_code);
  }
}

}  // namespace vantor::cmd
