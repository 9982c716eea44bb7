#pragma once
// The command line: root `vantor`, `gen` with the three inputs every generation run takes, and
// the sub-commands each family adds under `gen`.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cmd/config.h"
#include "run/run.h"

namespace vantor::cmd {

struct GenFlags {
  std::string drumesPath;  // description root, given with a trailing separator
  std::string codePath;    // code root, given with a trailing separator
  std::string drumeName;   // one description folder under the description root
  // How existing files are treated (codegen/regeneration.h).
  bool update = false;
  bool dry_run = false;
  bool diff = false;
  bool check = false;
  bool force = false;
  std::string templates;  // a folder of section template overrides, or ""
};

struct HttpFlags {
  std::int64_t port = 8080;
  std::string host = "127.0.0.1";          // loopback only unless widened on purpose
  std::vector<std::string> allow_origins;  // besides the server's own page
};

class Cli {
 public:
  Cli(std::ostream& out, std::ostream& err);

  CLI::App& root() { return root_; }
  CLI::App& gen() { return *gen_; }
  const GenFlags& flags() const { return flags_; }
  Config& config() { return config_; }

  // The three values of a run, as the configuration store holds them now. A run takes them as
  // one value, so nothing it does depends on the store afterwards.
  run::Inputs Inputs() {
    return {config_.Get("drumesPath"), config_.Get("codePath"), config_.Get("drumeName"), &regen_};
  }

  CLI::App* AddGenSubCmd(const std::string& name, const std::string& description);

  // What `vantor init NAME` runs: writes a new description folder under the description root
  // (section templates overridden from `templates` when not "") and returns the paths written.
  using InitRun = std::function<std::vector<std::string>(
      const std::string& drumes_path, const std::string& name, std::ostream& notices,
      const std::string& templates)>;
  void SetInitRun(InitRun init) { init_ = std::move(init); }

  // What `vantor http` runs; its result is the process exit status.
  void SetHttpRun(std::function<int(const HttpFlags&)> serve) { serve_ = std::move(serve); }

  // The run handler contract of a gen sub-command: on success print the written paths, one per
  // line with one final newline, and each existing file left alone on standard error; on an error
  // print its message as it is and exit with status 1. With --dry-run or --check the listing of
  // what would change is printed instead of the paths; conflicts end with status 2, a change
  // found by --check with status 1.
  void RunGen(const std::function<std::vector<std::string>(std::ostream& notices)>& generate);

  // Parses the arguments and runs the selected command; returns the process exit status.
  int Execute(int argc, const char* const* argv);

  // The exit status of a command that reports its outcome itself.
  void SetStatus(int status) { status_ = status; }

  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

 private:
  void GenFail(const std::string& message);
  CLI::App* Selected();  // the innermost command the arguments chose

  std::ostream& out_;
  std::ostream& err_;
  CLI::App root_;
  CLI::App* gen_;
  CLI::App* http_;
  GenFlags flags_;
  HttpFlags http_flags_;
  std::function<int(const HttpFlags&)> serve_;
  CLI::App* init_app_;
  std::string init_drumes_path_;
  std::string init_name_;
  InitRun init_;
  Config config_;
  codegen::Regeneration regen_;  // the current run's
  int status_ = 0;
};

// The user's home folder followed by `leaf` and a trailing separator.
std::string HomeFolder(const std::string& leaf);

}  // namespace vantor::cmd
