#pragma once
// The Scala 2.13 parser the tests hold generated Scala against (scalameta-parsers, installed into
// the build tree by scripts/install-node-oracles.sh and run with the machine's Node.js).
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"

namespace vantor::testing {

inline std::string NodeModules() {
  return std::filesystem::path(VANTOR_NODE_ORACLES).parent_path().string();
}

inline bool HaveScalaParser() {
  return gotool::HaveTool("node") &&
         std::filesystem::exists(NodeModules() + "/scalameta-parsers/package.json");
}

// Every .scala file under `dir`, sorted.
inline std::vector<std::string> ScalaFiles(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".scala" && !InRunRecord(e.path())) {
      files.push_back(e.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// "" when every file parses; otherwise one "FILE:LINE:COLUMN: MESSAGE" line per file that does not
// (and the exit status).
inline std::string ScalaParseErrors(const std::vector<std::string>& files) {
  if (files.empty()) return "";
  std::string command =
      "NODE_PATH='" + NodeModules() + "' node '" VANTOR_SOURCE_DIR "/tests/oracles/scala-parse.js'";
  for (const std::string& f : files) command += " '" + f + "'";
  std::string out = gotool::Capture(command);
  return out.find("\n[exit status ") == std::string::npos ? "" : out;
}

}  // namespace vantor::testing
