#pragma once
// Runs the built vantor binary and captures what it prints.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vantor::testing {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Whether `path` lies in an output folder's record of what was generated (.vantor/), which tests
// of the generated files leave aside.
inline bool InRunRecord(const std::filesystem::path& path) {
  for (const auto& part : path) {
    if (part == ".vantor") return true;
  }
  return false;
}

// Writes `text` as the whole file at `path`, making its folders.
inline void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline Result RunVantor(const std::vector<std::string>& args, const std::string& cwd = "") {
  namespace fs = std::filesystem;
  fs::path tmp = fs::temp_directory_path() / ("vantor-run-" + std::to_string(getpid()));
  fs::create_directories(tmp);
  std::string out_path = (tmp / "out").string(), err_path = (tmp / "err").string();
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    std::string bin = VANTOR_BINARY;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  Result r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = Slurp(out_path);
  r.err = Slurp(err_path);
  return r;
}

// A fresh empty folder under the system temp folder, removed when the object dies.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vantor::testing
