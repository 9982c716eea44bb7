// Corpus driver for the Go formatter (not part of the format library).
//   gofmt_corpus print FILE          formats FILE as gofmt would and prints the result
//   gofmt_corpus finalize FILE       runs FinalizeGolangSource on FILE and prints the result
//   gofmt_corpus compare MANIFEST N  MANIFEST lines are "input<TAB>expected"; prints the share
//                                    of inputs whose formatting equals the expected file and
//                                    lists the first N that differ; exits 1 when any differs
//   gofmt_corpus format LIST         formats each file LIST names (one a line) and prints only
//                                    how many it formatted: the run to time against gofmt -l
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "codegen/golang/format/finalize.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Compare(const std::string& manifest, int show) {
  std::ifstream in(manifest);
  std::string line;
  int total = 0;
  int same = 0;
  std::vector<std::string> differing;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string input = line.substr(0, tab);
    std::string expected = ReadFile(line.substr(tab + 1));
    ++total;
    std::string got;
    try {
      got = vantor::codegen::golang::format::FormatGolangSource(ReadFile(input), input);
    } catch (const vantor::Error& e) {
      std::string msg = e.what();
      got = "error: " + msg.substr(0, msg.find('\n'));
    }
    if (got == expected) {
      ++same;
    } else if (static_cast<int>(differing.size()) < show) {
      differing.push_back(input + (got.rfind("error: ", 0) == 0 ? "  (" + got + ")" : ""));
    }
  }
  double pct = total > 0 ? 100.0 * same / total : 0;
  std::cout << same << "/" << total << " identical (" << pct << "%)\n";
  for (const std::string& d : differing) std::cout << "  differs: " << d << "\n";
  return same == total ? 0 : 1;
}

int FormatAll(const std::string& list) {
  std::ifstream in(list);
  std::string path;
  int formatted = 0;
  int failed = 0;
  while (std::getline(in, path)) {
    try {
      vantor::codegen::golang::format::FormatGolangSource(ReadFile(path), path);
      ++formatted;
    } catch (const vantor::Error&) {
      ++failed;
    }
  }
  std::cout << formatted << " formatted, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: gofmt_corpus print|finalize FILE | compare MANIFEST N | format LIST\n";
    return 2;
  }
  std::string mode = argv[1];
  try {
    if (mode == "print") {
      std::cout << vantor::codegen::golang::format::FormatGolangSource(ReadFile(argv[2]), argv[2]);
      return 0;
    }
    if (mode == "finalize") {
      std::cout << vantor::codegen::golang::format::FinalizeGolangSource(ReadFile(argv[2]),
                                                                         argv[2]);
      return 0;
    }
  } catch (const vantor::Error& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (mode == "compare" && argc >= 4) return Compare(argv[2], std::stoi(argv[3]));
  if (mode == "format") return FormatAll(argv[2]);
  std::cerr << "unknown mode\n";
  return 2;
}
