#pragma once
// The Go toolchain as a test oracle: gofmt for layout, `go vet` for type-checking generated
// projects against the support library in golib/, the stub modules in tests/gostubs and the real
// modules Debian packages (offline, no module cache of the machine's).
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vantor::testing::gotool {

// Standard output and error of a shell command; a failing status is appended to the text.
inline std::string Capture(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return "popen failed";
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = pclose(p);
  if (st != 0) out += "\n[exit status " + std::to_string(st) + "]";
  return out;
}

inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Module paths of the generated code's dependencies, each replaced by its stub.
inline const std::vector<std::pair<std::string, std::string>>& GoDependencies() {
  static const std::vector<std::pair<std::string, std::string>> deps = {
      {"github.com/astaxie/beego", "v1.12.3"},  {"github.com/go-pg/pg/v9", "v9.2.1"},
      {"github.com/IBM/sarama", "v1.43.0"},     {"github.com/go-sql-driver/mysql", "v1.7.1"},
      {"github.com/orvane/drumelib", "v0.0.0"}, {"github.com/gavv/httpexpect/v2", "v2.16.0"},
      {"github.com/onsi/ginkgo", "v1.16.5"},    {"github.com/onsi/gomega", "v1.27.10"},
  };
  return deps;
}

// Real modules Debian packages under their own module paths (scripts/install-deps.sh --oracles
// installs them), found in /usr/share/gocode/src.
inline const std::vector<std::pair<std::string, std::string>>& DebianGoModules() {
  static const std::vector<std::pair<std::string, std::string>> mods = {
      {"github.com/sirupsen/logrus", "v1.9.0"},
      {"golang.org/x/sys", "v0.3.0"},
  };
  return mods;
}

inline std::string DebianGoModuleDir(const std::string& path) {
  return "/usr/share/gocode/src/" + path;
}

// Modules that logrus's go.mod (of a go version without graph pruning) requires but no package
// built here imports. Offline, the module graph still needs their go.mod files: each is replaced
// by an empty module written under `scratch`. Returns (module path, folder) pairs.
inline std::vector<std::pair<std::string, std::string>> WriteGraphOnlyModules(
    const std::string& scratch) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* path : {"github.com/davecgh/go-spew", "github.com/stretchr/testify"}) {
    const std::string dir = scratch + "/graph-only/" + path;
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/go.mod") << "module " << path << "\n";
    out.emplace_back(path, dir);
  }
  return out;
}

// The folder a dependency is replaced by: the support library in golib/, the others' stubs.
inline std::string GoDependencyDir(const std::string& path) {
  if (path == "github.com/orvane/drumelib") return std::string(VANTOR_SOURCE_DIR) + "/golib";
  return std::string(VANTOR_SOURCE_DIR) + "/tests/gostubs/" + path;
}

// The folder the support library is replaced by for a project: the copy it carries in
// third_party/drumelib when it has one (so it type-checks against what it ships), else golib/.
inline std::string ProjectDependencyDir(const std::string& project_dir, const std::string& path) {
  const std::string carried = project_dir + "/third_party/drumelib";
  if (path == "github.com/orvane/drumelib" && std::filesystem::exists(carried + "/go.mod")) {
    return carried;
  }
  return GoDependencyDir(path);
}

// Writes go.mod for `module` into `project_dir` (replacing the generated one) and type-checks
// every package; "" when clean.
inline std::string GoVet(const std::string& project_dir, const std::string& module,
                         const std::string& scratch) {
  std::ofstream mod(project_dir + "/go.mod");
  mod << "module " << module << "\n\ngo 1.19\n\nrequire (\n";
  for (const auto& [path, version] : GoDependencies())
    mod << "\t" << path << " " << version << "\n";
  for (const auto& [path, version] : DebianGoModules())
    mod << "\t" << path << " " << version << " // indirect\n";
  mod << ")\n\n";
  for (const auto& [path, version] : GoDependencies()) {
    mod << "replace " << path << " => " << ProjectDependencyDir(project_dir, path) << "\n";
  }
  for (const auto& [path, version] : DebianGoModules()) {
    mod << "replace " << path << " => " << DebianGoModuleDir(path) << "\n";
  }
  for (const auto& [path, dir] : WriteGraphOnlyModules(scratch)) {
    mod << "replace " << path << " => " << dir << "\n";
  }
  mod.close();
  return Capture("cd " + project_dir + " && GOPROXY=off GOFLAGS=-mod=mod GOSUMDB=off GOWORK=off " +
                 "GOMODCACHE=" + scratch + "/modcache go vet ./...");
}

}  // namespace vantor::testing::gotool
