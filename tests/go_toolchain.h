#pragma once
// The Go toolchain as a test oracle: gofmt for layout, and `go mod tidy`, `go build` and
// `go vet` of generated projects against the real modules pinned by tests/gomodules, read from
// the module cache scripts/go-modules.sh fills in the build tree (no network while testing).
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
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

inline std::string PinnedModulesDir() {
  return std::string(VANTOR_SOURCE_DIR) + "/tests/gomodules";
}
inline std::string ModuleCache() { return std::string(VANTOR_BUILD_DIR) + "/go/modcache"; }

// Environment for go commands: the module cache of the build tree serves as the only proxy, so
// nothing is fetched; its modules were checked against the committed go.sum files when
// scripts/go-modules.sh downloaded them, and Check below holds every project's go.sum to those.
inline std::string GoEnv(const std::string& mod_flag = "-mod=mod") {
  const std::string build = VANTOR_BUILD_DIR;
  return "GOMODCACHE=" + ModuleCache() + " GOCACHE=" + build + "/go/cache" + " GOPROXY=file://" +
         ModuleCache() + "/cache/download GOSUMDB=off GONOSUMDB= " +
         "GOTOOLCHAIN=local GOWORK=off GOFLAGS=" + mod_flag + " ";
}

// The module cache is filled (scripts/test.sh does it); a message naming the script otherwise.
inline std::string CacheMissing() {
  if (std::filesystem::exists(ModuleCache() + "/.vantor-downloaded")) return "";
  return "the real Go modules are not in " + ModuleCache() + ": run scripts/go-modules.sh";
}

// The modules a generated go.mod requires, at the versions pinned in tests/gomodules/go.mod.
inline std::vector<std::pair<std::string, std::string>> PinnedDirectModules() {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(PinnedModulesDir() + "/go.mod");
  std::string line;
  bool block = false;
  while (std::getline(in, line)) {
    if (line == "require (") {
      block = true;
    } else if (block && line == ")") {
      break;  // the first block holds the direct requirements
    } else if (block) {
      std::istringstream words(line);
      std::string path, version;
      words >> path >> version;
      if (path != "github.com/orvane/drumelib") out.emplace_back(path, version);
    }
  }
  return out;
}

inline std::set<std::string> ReadLines(const std::string& path) {
  std::set<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// Writes a go.mod for a folder the domain generator filled without a project skeleton: the
// pinned modules, and the support library from golib/.
inline void WriteGoModIfMissing(const std::string& project_dir, const std::string& module) {
  if (std::filesystem::exists(project_dir + "/go.mod")) return;
  std::ofstream mod(project_dir + "/go.mod");
  mod << "module " << module << "\n\ngo 1.19\n\nrequire (\n";
  for (const auto& [path, version] : PinnedDirectModules())
    mod << "\t" << path << " " << version << "\n";
  mod << "\tgithub.com/orvane/drumelib v0.0.0\n)\n\nreplace github.com/orvane/drumelib => "
      << VANTOR_SOURCE_DIR << "/golib\n";
}

// `go mod tidy`, `go build ./...` and `go vet ./...` in a generated project, with the go.mod it
// was generated with (one is written when it has none); "" when all pass. The go.sum tidy
// writes must hold only checksums the committed tests/gomodules/go.sum holds.
inline std::string GoBuild(const std::string& project_dir, const std::string& module) {
  if (std::string missing = CacheMissing(); !missing.empty()) return missing;
  WriteGoModIfMissing(project_dir, module);
  const std::string go = "cd '" + project_dir + "' && " + GoEnv() + "go ";
  // tidy reports the modules it looks up on standard error: only its status counts.
  if (std::string out = Capture(go + "mod tidy"); out.find("[exit status") != std::string::npos) {
    return "go mod tidy:\n" + out;
  }
  for (const char* step : {"build ./...", "vet ./..."}) {
    const std::string out = Capture(go + step);
    if (!out.empty()) return std::string("go ") + step + ":\n" + out;
  }
  const std::set<std::string> pinned = ReadLines(PinnedModulesDir() + "/go.sum");
  std::string unpinned;
  for (const std::string& line : ReadLines(project_dir + "/go.sum")) {
    if (!pinned.count(line))
      unpinned += "go.sum line not in tests/gomodules/go.sum: " + line + "\n";
  }
  return unpinned;
}

}  // namespace vantor::testing::gotool
