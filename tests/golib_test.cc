// The Go support library in golib/: `go vet` and `go test` of every package, offline, against
// the stub modules of beego, go-pg and sarama in tests/gostubs and Debian's logrus.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "go_toolchain.h"
#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using gotool::Capture;

const std::string kLibrary = std::string(VANTOR_SOURCE_DIR) + "/golib";

// A workspace of golib alone whose replace directives point every dependency at a folder, so
// that nothing is looked up and golib/go.mod stays as a consumer sees it.
std::string WriteWorkspace(const std::string& scratch) {
  const std::string stubs = std::string(VANTOR_SOURCE_DIR) + "/tests/gostubs/";
  std::ofstream work(scratch + "/go.work");
  work << "go 1.19\n\nuse " << kLibrary << "\n\nreplace (\n";
  for (const char* path :
       {"github.com/IBM/sarama", "github.com/astaxie/beego", "github.com/go-pg/pg/v9"}) {
    work << "\t" << path << " => " << stubs << path << "\n";
  }
  for (const auto& [path, version] : gotool::DebianGoModules()) {
    work << "\t" << path << " => " << gotool::DebianGoModuleDir(path) << "\n";
  }
  for (const auto& [path, dir] : gotool::WriteGraphOnlyModules(scratch)) {
    work << "\t" << path << " => " << dir << "\n";
  }
  work << ")\n";
  return scratch + "/go.work";
}

TEST(GoSupportLibraryTest, VetsAndPassesItsTestsOffline) {
  if (!gotool::HaveTool("go")) {
    GTEST_SKIP() << "the Go toolchain is not installed (scripts/install-deps.sh --oracles)";
  }
  for (const auto& [path, version] : gotool::DebianGoModules()) {
    ASSERT_TRUE(fs::exists(gotool::DebianGoModuleDir(path) + "/go.mod"))
        << path << " is missing: scripts/install-deps.sh --oracles installs it";
  }
  TempDir scratch;
  std::string env = "GOWORK=" + WriteWorkspace(scratch.path()) +
                    " GOPROXY=off GOSUMDB=off GOFLAGS= GOMODCACHE=" + scratch.path() + "/modcache";
  if (!getenv("GOCACHE") && !getenv("HOME")) env += " GOCACHE=" + scratch.path() + "/gocache";
  const std::string go = "cd " + kLibrary + " && " + env + " go ";

  EXPECT_EQ(Capture(go + "vet ./..."), "");
  const std::string tests = Capture(go + "test -count=1 ./...");
  EXPECT_EQ(tests.find("[exit status"), std::string::npos) << tests;
  EXPECT_EQ(tests.find("FAIL"), std::string::npos) << tests;
  // Every package with logic has tests of its own.
  for (const char* package : {"core/application", "log/logrus", "message/receiver/localMessage",
                              "message/publisher/kafkaMessage/sarama", "mom/kafka/sarama",
                              "persistent/beego", "persistent/pg/hooks", "transaction/beego",
                              "utils/tool_funs", "web/beego/filters", "web/beego/utils"}) {
    EXPECT_NE(tests.find("ok  \tgithub.com/orvane/drumelib/" + std::string(package) + "\t"),
              std::string::npos)
        << package << "\n"
        << tests;
  }
  // The library is used as a dependency: no go.sum or workspace of its own.
  EXPECT_FALSE(fs::exists(kLibrary + "/go.sum"));
  EXPECT_FALSE(fs::exists(kLibrary + "/go.work"));
}

}  // namespace
}  // namespace vantor::testing
