// Names a user can write that are awkward for Go: parent paths whose packages clash with each
// other or with the files' own imports, and schema and attribute names that are Go keywords,
// predeclared names, package names or locals of the generated code. Each row ends in a project
// that type-checks or in a refusal that names the culprit, before anything is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"
#include "text_match.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using gotool::HaveTool;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kFixtures = std::string(VANTOR_SOURCE_DIR) + "/tests/fixtures/";

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("VANTOR_GO_SUPPORT_LIBRARY"); }

  Result Gen(const std::string& folder, const std::string& command,
             const std::vector<std::string>& flags) {
    std::vector<std::string> args = {
        "gen", command, "-e", kFixtures + folder + "/", "-c", code_.path() + "/", "-n", "shop"};
    args.insert(args.end(), flags.begin(), flags.end());
    return RunVantor(args);
  }
  // Runs every row in one project and type-checks it.
  void BuildAndVet(const std::string& folder, const std::string& pf,
                   const std::vector<std::vector<std::string>>& rows) {
    fs::remove_all(Out());
    ASSERT_EQ(Gen(folder, "go-project", {"--pf", pf}).status, 0);
    for (const auto& flags : rows) {
      Result r = Gen(folder, "domain", flags);
      ASSERT_EQ(r.status, 0) << ::testing::PrintToString(flags) << "\n" << r.err;
    }
    if (!HaveTool("go")) GTEST_SKIP() << "the Go toolchain is not installed";
    EXPECT_EQ(gotool::GoBuild(Out(), "example/shop"), "") << pf;
  }
  std::string Out() const { return code_.path() + "/shop"; }

  TempDir code_;
};

const char* const kParentPaths[] = {"a/b",          "c/b",   "x/pg",  "x/models",
                                    "x/repository", "x/orm", "x/fmt", "/a//b/"};

TEST_F(NamesTest, ParentPathsThatShareALastSegmentOrNameAnImportedPackageTypeCheck) {
  for (const char* pf : {"pg", "beego"}) {
    SCOPED_TRACE(pf);
    std::vector<std::vector<std::string>> rows;
    for (const char* pp : kParentPaths) {
      rows.push_back({"--mn", "user", "--pf", pf, "--pp", pp});
      rows.push_back({"--mn", "address", "--mt", "valueObject", "--pp", pp});
      rows.push_back({"--mn", "orderItem", "--mt", "valueObject", "--pp", pp});
      rows.push_back({"--mn", "payment", "--mt", "domainService", "--pf", "pg", "--pp", pp});
    }
    rows.push_back({"--mn", "payment", "--mt", "domainService", "--pf", "pg"});
    BuildAndVet("domain", pf, rows);
  }
  // "/a//b/" is the package a/b everywhere: its folder and its import path.
  EXPECT_TRUE(fs::exists(Out() + "/pkg/domain/a/b/user.go"));
  EXPECT_THAT(Slurp(Out() + "/pkg/application/factory/repository.go"),
              HasSubstr("domain_a_b \"example/shop/pkg/domain/a/b\""));
  EXPECT_THAT(Slurp(Out() + "/pkg/application/factory/domain_service.go"), Not(HasSubstr("//")));
}

TEST_F(NamesTest, ParentPathsThatAreNoPackageNamesAreRefused) {
  for (const char* pp : {"a-b", "1x", "a b", "x/type"}) {
    SCOPED_TRACE(pp);
    Result r = Gen("domain", "domain", {"--mn", "user", "--pf", "pg", "--pp", pp});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("領域模型父模块路径 \"" + std::string(pp) + "\" 的一段"));
    EXPECT_FALSE(fs::exists(Out()));
  }
}

const char* const kAwkwardSchemas[] = {"string", "nil",        "time", "err",
                                       "tx",     "repository", "type", "item"};

TEST_F(NamesTest, SchemaAndAttributeNamesGoMeansOtherwiseTypeCheck) {
  for (const char* pf : {"pg", "beego"}) {
    SCOPED_TRACE(pf);
    std::vector<std::vector<std::string>> rows;
    for (const char* name : kAwkwardSchemas) {
      rows.push_back({"--mn", name, "--pf", pf});
      rows.push_back({"--mn", name, "--mt", "valueObject", "--pp", "values"});
      rows.push_back({"--mn", name, "--mt", "domainService", "--pf", "pg"});
    }
    BuildAndVet("names", pf, rows);
  }
}

TEST_F(NamesTest, NamesThatCannotBecomeGoAreRefusedByName) {
  struct Case {
    std::string model;
    std::string message;
  } cases[] = {
      {"1x", "schema名称 \"1x\" 不能用作生成代码中的Go标识符"},
      {"_hidden", "schema名称 \"_hidden\" 生成的文件名 _hidden.go 会被Go忽略"},
      {"bad", "schema bad 的属性 \"1x\" 的名称不能用作Go字段名"},
      {"holder", "schema holder 的属性 inner 的类型 schema \"1x\" 的名称不能用作Go类型名"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Result r = Gen("names", "domain", {"--mn", c.model, "--pf", "pg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_TRUE(!fs::exists(Out()) || fs::is_empty(Out()));
  }
}

}  // namespace
}  // namespace vantor::testing
