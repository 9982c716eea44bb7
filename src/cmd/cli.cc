/*
 * Builds the command-line front end: a root app with `gen`, `http` and `init` sub-commands, whose
 * paths default to folders under the home directory and are bound to config keys. Families add
 * generators under `gen` through AddGenSubCmd; their callbacks hand a generator to RunGen. RunGen
 * copies the flags into a fresh Regeneration, checks them, runs the generator on a large stack,
 * prints paths or a listing, and stores the exit status. Execute parses the arguments, which runs
 * the chosen callback, answers help, version and parse errors itself, and otherwise returns the
 * status the callback left in status_.
 */
#include "cmd/cli.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <ostream>
#include <set>

#include "base/error.h"
#include "cmd/templates.h"
#include "run/large_stack.h"

namespace vantor::cmd {
namespace {

// Lists sub-commands by name, whatever order the families added them in.
class SortedFormatter : public CLI::Formatter {
 public:
  // Keeps only sub-commands with a name and a non-empty group, sorts them by name, and writes a
  // group heading each time the group differs from the previous entry's. In All mode each entry is
  // the sub-command's full help rather than its one-line summary.
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
    std::vector<const CLI::App*> subs = app->get_subcommands(
        [](const CLI::App* sub) { return !sub->get_name().empty() && !sub->get_group().empty(); });
    std::stable_sort(subs.begin(), subs.end(), [](const CLI::App* a, const CLI::App* b) {
      return a->get_name() < b->get_name();
    });
    std::string out;
    std::string group;
    for (const CLI::App* sub : subs) {
      if (sub->get_group() != group) {
        group = sub->get_group();
        out += "\n" + group + ":\n";
      }
      out += mode == CLI::AppFormatMode::All
                 ? sub->help(sub->get_name(), CLI::AppFormatMode::Sub) + "\n"
                 : make_subcommand(sub);
    }
    return out;
  }
};

// The first word after `gen` that is neither a flag, a flag's value nor a sub-command, or "".
std::string UnknownGenWord(int argc, const char* const* argv, const CLI::App& gen) {
  // Finds "gen" first; with no "gen" in argv, i reaches argc, the loop below never runs, and the
  // result is "".
  int i = 1;
  while (i < argc && std::string(argv[i]) != "gen") ++i;
  for (++i; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-", 0) == 0) {
      // -e, -c, -n and their long forms take the next word unless written "--flag=value"; the
      // switches take none.
      static const std::set<std::string> kSwitches = {"-h",     "--help",  "--update", "--dry-run",
                                                      "--diff", "--check", "--force"};
      // For example, "-n shop extra" skips "shop" as the value of -n and returns "extra", while
      // "--drumeName=shop" and "--force" consume no following word.
      if (arg.find('=') == std::string::npos && !kSwitches.count(arg)) ++i;
      continue;
    }
    for (const CLI::App* sub : gen.get_subcommands({})) {
      if (sub->get_name() == arg) return "";
    }
    return arg;
  }
  return "";
}

}  // namespace

// Takes HOME when it is set and non-empty, else the password entry's home folder, and always ends
// in a slash. For example, HOME="/home/u" with leaf "drumes" gives "/home/u/drumes/"; if both
// sources fail, the result is "/drumes/".
std::string HomeFolder(const std::string& leaf) {
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty() || home.back() != '/') home += '/';
  return home + leaf + "/";
}

Cli::Cli(std::ostream& out, std::ostream& err)
    : out_(out),
      err_(err),
      root_("Vantor是一个项目辅助开发工具，可以根据drume中的dsl描述自动生成样版代码", "vantor") {
  root_.formatter(std::make_shared<SortedFormatter>());
  flags_.drumesPath = HomeFolder("drumes");
  flags_.codePath = HomeFolder("IdeaProjects");
#ifdef VANTOR_VERSION
  root_.set_version_flag("--version", std::string(VANTOR_VERSION));
#endif
  gen_ = root_.add_subcommand("gen", "根据drume中的dsl描述生成相应的子命令GEN_SUB_CMD专属的代码");
  gen_->add_option("-e,--drumesPath", flags_.drumesPath, "drume文件夹路径")->capture_default_str();
  gen_->add_option("-c,--codePath", flags_.codePath, "代码生成路径")->capture_default_str();
  gen_->add_option("-n,--drumeName", flags_.drumeName, "drume名称")->required();
  gen_->add_flag("--update", flags_.update,
                 "把新生成的内容带进已存在的文件：未改动的文件被替换，改动过的文件三方合并，"
                 "冲突时写入冲突标记并以状态2结束");
  gen_->add_flag("--dry-run", flags_.dry_run,
                 "列出--update会做的事（written/updated/merged/conflict/kept），不写任何文件");
  gen_->add_flag("--diff", flags_.diff, "和--dry-run或--check一起：输出每个改动的统一diff");
  gen_->add_flag("--check", flags_.check,
                 "重新生成会改动任何文件时以状态1结束，否则为0；不写任何文件（适合CI）");
  gen_->add_flag("--force", flags_.force, "和--update一起：重新生成用户删除了的文件");
  gen_->add_option("--templates", flags_.templates,
                   "节模板文件夹：有DIR/FAMILY/SECTION.tmpl时用它代替内置模板"
                   "（vantor templates export生成）")
      ->envname("VANTOR_TEMPLATES");
  http_ = root_.add_subcommand("http", "启动本地服务器，开放rest接口");
  http_->add_option("-p,--port", http_flags_.port, "启动端口")->capture_default_str();
  http_->add_option("--host", http_flags_.host, "监听地址，默认只在本机监听；0.0.0.0开放给所有网络")
      ->capture_default_str();
  http_
      ->add_option("--allow-origin", http_flags_.allow_origins,
                   "允许调用写入文件接口的其他网页来源，如 http://localhost:3000；可重复")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // The status comes from the server hook, or is 1 when no hook was set.
  http_->callback([this] { status_ = serve_ ? serve_(http_flags_) : 1; });
  // Copied after drumesPath got its home default, so `init` shares that default but keeps its own
  // variable. Then `init -e` never changes the gen flag.
  init_drumes_path_ = flags_.drumesPath;
  init_app_ = root_.add_subcommand(
      "init", "创建一个新的drume文件夹：项目文件、一个schema、一个服务及其方法和http接口文件");
  init_app_->add_option("name", init_name_, "drume名称（也是项目名称）")->required();
  init_app_->add_option("-e,--drumesPath", init_drumes_path_, "drume文件夹路径")
      ->capture_default_str();
  init_app_
      ->add_option("--templates", flags_.templates,
                   "节模板文件夹：有DIR/FAMILY/SECTION.tmpl时用它代替内置模板")
      ->envname("VANTOR_TEMPLATES");
  // Running through RunGen gives `init` the same flag checks, large stack, output and error
  // handling as a generator. The lambda reads regen_.templates, which RunGen fills from
  // flags_.templates before calling it; with no init hook it generates nothing.
  init_app_->callback([this] {
    RunGen([this](std::ostream& notices) {
      if (!init_) return std::vector<std::string>{};
      return init_(init_drumes_path_, init_name_, notices, regen_.templates);
    });
  });
  // The config binds to the flag fields by pointer, so these fields must stay in place for the
  // life of the Cli.
  config_.Bind("drumesPath", &flags_.drumesPath);
  config_.Bind("codePath", &flags_.codePath);
  config_.Bind("drumeName", &flags_.drumeName);
  AddTemplatesCommand(*this);
}

CLI::App* Cli::AddGenSubCmd(const std::string& name, const std::string& description) {
  CLI::App* sub = gen_->add_subcommand(name, description);
  // The gen flags (-e, -c, -n) are inherited: unknown options fall through to gen.
  sub->fallthrough();
  return sub;
}

void Cli::GenFail(const std::string& message) {
  err_ << message;  // written as it is: generated Go code in a message may hold "%"
  err_.flush();
  status_ = 1;
}

void Cli::RunGen(const std::function<std::vector<std::string>(std::ostream&)>& generate) {
  // Starts from an empty Regeneration each time, so outcomes and unused templates of an earlier
  // run are not reported again.
  regen_ = codegen::Regeneration{};
  regen_.update = flags_.update;
  regen_.dry_run = flags_.dry_run;
  regen_.diff = flags_.diff;
  regen_.check = flags_.check;
  regen_.force = flags_.force;
  regen_.templates = flags_.templates;
  // Flag combinations are checked before anything is generated; a problem ends the run with status
  // 1 and no files touched.
  if (std::string problem = regen_.Problem(/*flags=*/true); !problem.empty()) {
    return GenFail(problem);
  }
  try {
    std::vector<std::string> paths;
    run::RunOnLargeStack([&] { paths = generate(out_); });
    // A writing run prints one generated path per line; a non-writing run (dry run or check)
    // prints the listing of what would change instead.
    if (regen_.Writes()) {
      std::string text;
      for (size_t i = 0; i < paths.size(); ++i) {
        if (i) text += '\n';
        text += paths[i];
      }
      out_ << text << '\n';
    } else {
      out_ << Listing(regen_);
    }
    out_.flush();
    // Notes on kept files go to the error stream only for runs that write.
    for (const auto& o : regen_.outcomes) {
      if (regen_.Writes() && codegen::NeedsNote(o.action)) {
        err_ << KeptLine(o, /*written=*/true);
      }
    }
    for (const std::string& path : regen_.unused_templates) {
      err_ << "未使用的模板：" << path << "（不是内置模板的名称，见vantor templates list）\n";
    }
    err_.flush();
    // The exit status comes from the Regeneration, so a check that finds changes or an update with
    // conflicts can end non-zero even though nothing threw.
    status_ = regen_.Status();
  } catch (const Error& e) {
    GenFail(e.what());
  } catch (const Fault& e) {
    GenFail(e.what());
  } catch (const std::bad_alloc&) {
    GenFail("内存不足，无法完成生成");
  }
}

// Follows the first parsed sub-command at each level down to the deepest one; with nothing parsed
// below the root, this returns the root.
CLI::App* Cli::Selected() {
  CLI::App* at = &root_;
  while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
  return at;
}

int Cli::Execute(int argc, const char* const* argv) {
  try {
    root_.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out_ << root_.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out_ << root_.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion&) {
    out_ << root_.version() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    CLI::App* at = Selected();
    // A RequiredError at `gen` means -n was missing, which also happens when the word after `gen`
    // names no sub-command.
    if (at == gen_ && dynamic_cast<const CLI::RequiredError*>(&e)) {
      // `vantor gen WORD` with a word that names no sub-command: say which word.
      if (std::string word = UnknownGenWord(argc, argv, *gen_); !word.empty()) {
        err_ << "Error: The following argument was not expected: " << word << "\n" << root_.help();
        return 1;
      }
      out_ << root_.help();  // `vantor gen` alone: nothing to run
      return 1;
    }
    err_ << "Error: " << e.what() << "\n" << root_.help();
    return 1;
  }
  // Neither `vantor` nor `vantor gen` runs anything itself: show help and fail.
  CLI::App* at = Selected();
  if (at == &root_ || at == gen_) {
    out_ << root_.help();
    return 1;
  }
  // status_ is whatever the selected sub-command's callback set during parse.
  return status_;
}

}  // namespace vantor::cmd
