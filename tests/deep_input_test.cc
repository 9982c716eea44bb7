// Description folders whose schemas nest one another thousands deep: every command finishes
// with an answer, never with a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;

// A folder "chain": schema s0 holds s1, which holds s2, ... down to s(n-1); one service method
// returns s0 over HTTP.
void MakeChain(const fs::path& folder, int n) {
  Write(folder / "project.yaml", "metadata:\n  name: chain\n");
  fs::create_directories(folder / "attributes");
  for (int i = 0; i < n; ++i) {
    std::string text = "metadata:\n  name: s" + std::to_string(i) +
                       "\n  attributes:\n  - name: v\n    type:\n      primitive: string\n";
    if (i + 1 < n) {
      text += "  - name: next\n    type:\n      schema: s" + std::to_string(i + 1) + "\n";
    }
    Write(folder / "schemas" / ("s" + std::to_string(i) + ".yaml"), text);
  }
  Write(folder / "services/s/service.yaml", "metadata:\n  name: s\n");
  Write(folder / "services/s/methods/get.yaml",
        "metadata:\n  name: get\n  type: query\n  payload:\n  - name: id\n    type:\n"
        "      primitive: int64\n  result:\n  - name: head\n    type:\n      schema: s0\n");
  Write(folder / "api/http/s.yaml",
        "metadata:\n  service: s\n  path: /s\n  endpoints:\n  - method: get\n    route:\n"
        "      get: /{id}\n");
}

TEST(DeepInputTest, TenThousandNestedSchemasAreGenerated) {
  TempDir drumes, code;
  MakeChain(fs::path(drumes.path()) / "chain", 10000);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"openapi"},
        std::vector<std::string>{"domain", "--mn", "s0", "--mt", "valueObject"}}) {
    std::vector<std::string> args = {"gen"};
    args.insert(args.end(), command.begin(), command.end());
    for (const std::string& a : {std::string("-e"), drumes.path() + "/", std::string("-c"),
                                 code.path() + "/", std::string("-n"), std::string("chain")}) {
      args.push_back(a);
    }
    Result r = RunVantor(args);
    EXPECT_EQ(r.status, 0) << command[0] << ": " << r.err.substr(0, 500);
  }
}

}  // namespace
}  // namespace vantor::testing
