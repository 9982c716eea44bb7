// The Go support library in golib/: `go vet` and `go test -race` of every package against the
// real beego, go-pg, sarama and logrus, from the module cache of the build tree.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "go_toolchain.h"
#include "run_binary.h"

namespace vantor::testing {
namespace {

using gotool::Capture;

const std::string kLibrary = std::string(VANTOR_SOURCE_DIR) + "/golib";

TEST(GoSupportLibraryTest, VetsAndPassesItsTestsUnderTheRaceDetector) {
  ASSERT_EQ(gotool::CacheMissing(), "");
  // The library's own go.sum pins its dependencies: nothing is added or looked up.
  const std::string go = "cd " + kLibrary + " && " + gotool::GoEnv("-mod=readonly") + "go ";

  EXPECT_EQ(Capture(go + "vet ./..."), "");
  const std::string tests = Capture(go + "test -race -count=1 ./...");
  EXPECT_EQ(tests.find("[exit status"), std::string::npos) << tests;
  EXPECT_EQ(tests.find("FAIL"), std::string::npos) << tests;
  // Every package with logic has tests of its own.
  for (const char* package :
       {"core/application", "log/logrus", "message/receiver/localMessage",
        "message/publisher/kafkaMessage/sarama", "mom/kafka/sarama", "persistent/beego",
        "persistent/pg/hooks", "transaction/beego", "internal/setting", "internal/kafka",
        "utils/tool_funs", "web/beego/filters", "web/beego/utils"}) {
    EXPECT_NE(tests.find("ok  \tgithub.com/orvane/drumelib/" + std::string(package) + "\t"),
              std::string::npos)
        << package << "\n"
        << tests;
  }
}

}  // namespace
}  // namespace vantor::testing
