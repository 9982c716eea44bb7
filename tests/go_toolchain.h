#pragma once
// The Go toolchain as a test oracle: gofmt for layout, `go vet` for type-checking generated
// projects against the stub modules in tests/gostubs (offline, no module cache of the machine's).
#include <stdlib.h>

#include <cstdio>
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

// Writes go.mod for `module` into `project_dir` and type-checks every package; "" when clean.
inline std::string GoVet(const std::string& project_dir, const std::string& module,
                         const std::string& scratch) {
  std::ofstream mod(project_dir + "/go.mod");
  mod << "module " << module << "\n\ngo 1.19\n\nrequire (\n";
  for (const auto& [path, version] : GoDependencies())
    mod << "\t" << path << " " << version << "\n";
  mod << ")\n\n";
  for (const auto& [path, version] : GoDependencies()) {
    mod << "replace " << path << " => " << VANTOR_SOURCE_DIR << "/tests/gostubs/" << path << "\n";
  }
  mod.close();
  return Capture("cd " + project_dir + " && GOPROXY=off GOFLAGS=-mod=mod GOSUMDB=off GOWORK=off " +
                 "GOMODCACHE=" + scratch + "/modcache go vet ./...");
}

}  // namespace vantor::testing::gotool
