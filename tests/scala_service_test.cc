// End-to-end tests of the Scala family: every sub-command over the bundled example and the
// family's fixture writes files the Scala 2.13 parser accepts; names Scala reads otherwise are
// written so that it parses, or refused by name before anything is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_binary.h"
#include "scala_oracle.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kSource = VANTOR_SOURCE_DIR;

// The family's runs over a description folder whose services and schemas are named `model`; the
// HTTP routes run over the API file `route` when it is not empty.
std::vector<std::vector<std::string>> Runs(const std::string& model, const std::string& route) {
  std::vector<std::vector<std::string>> runs = {
      {"akka-domain", "--mn", model},
      {"akka-actor", "--at", "entityBehavior", "--an", model, "--pn", "account"},
      {"akka-actor", "--at", "serviceBehavior", "--an", model, "--pn", "account"},
      {"akka-actor", "--at", "shardRepositoryBehavior", "--an", model, "--pn", "account"},
      {"akka-read", "--mn", model, "--pf", "slick"},
      {"akka-project", "--pn", "account"},
  };
  if (!route.empty())
    runs.push_back({"akka-http", "--rn", route, "--sfn", "account", "--mn", model});
  return runs;
}

// Runs `args` on the description folder `folder`, writing under `code` (with its separator).
Result Gen(const fs::path& folder, const std::string& code, std::vector<std::string> args) {
  args.insert(args.begin(), "gen");
  for (const std::string& a :
       {std::string("-e"), folder.parent_path().string() + "/", std::string("-c"), code,
        std::string("-n"), folder.filename().string()}) {
    args.push_back(a);
  }
  return RunVantor(args);
}

// A copy of `from` under `dir`, with each (file, from, to) replacement made; an edit without
// `from` removes the file, or renames it to `to`.
struct Edit {
  std::string file, from, to;
};
fs::path CopyWithEdits(const fs::path& from, const std::string& dir,
                       const std::vector<Edit>& edits) {
  const fs::path copy = fs::path(dir) / "drumes" / "shop";
  fs::create_directories(copy.parent_path());
  fs::copy(from, copy, fs::copy_options::recursive);
  for (const Edit& e : edits) {
    if (e.from.empty()) {  // removes or renames the file
      if (e.to.empty()) {
        fs::remove(copy / e.file);
      } else {
        fs::rename(copy / e.file, copy / e.to);
      }
      continue;
    }
    std::string text = Slurp((copy / e.file).string());
    for (size_t at = text.find(e.from); at != std::string::npos;
         at = text.find(e.from, at + e.to.size())) {
      text.replace(at, e.from.size(), e.to);
    }
    std::ofstream(copy / e.file, std::ios::binary | std::ios::trunc) << text;
  }
  return copy;
}

TEST(ScalaServiceTest, EverySubCommandWritesScalaThatParses) {
  struct Case {
    fs::path folder;
    std::string model, route;
  } cases[] = {
      {kSource / "examples/drumes/shop", "order", "order"},
      {kSource / "tests/fixtures/scala_service/shop", "user", "user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    TempDir code;
    for (const auto& run : Runs(c.model, c.route)) {
      Result r = Gen(c.folder, code.path() + "/", run);
      EXPECT_EQ(r.status, 0) << run[0] << " " << run[2] << ": " << r.err;
      EXPECT_THAT(r.out, HasSubstr(".scala\n")) << run[0] << " " << run[2];
      // Files an earlier sub-command wrote are named as left alone, nothing else.
      EXPECT_THAT(r.err, ::testing::MatchesRegex("(已存在，未改动：[^\n]*\n)*"));
    }
    const std::vector<std::string> files = ScalaFiles(code.path());
    EXPECT_GE(files.size(), 10u);
    if (HaveScalaParser()) {
      EXPECT_EQ(ScalaParseErrors(files), "");
    }
  }
  if (!HaveScalaParser())
    GTEST_SKIP() << "scalameta-parsers is not installed (scripts/install-node-oracles.sh)";
}

TEST(ScalaServiceTest, HostileNamesParseOrAreRefusedByName) {
  const fs::path fixture = kSource / "tests/fixtures/scala_service/shop";
  const std::string user = "schemas/user.yaml", create = "services/user/methods/createUser.yaml",
                    update = "services/user/methods/updateUser.yaml",
                    freeze = "services/user/methods/freezeUser.yaml", api = "api/http/user.yaml";
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::string model = "user";
    std::vector<std::string> extra = {};  // flags added to every run
    std::string refused = "";             // empty: every file parses
  } cases[] = {
      {"keywords as members",
       {{user, "name: age", "name: type"},
        {create, "name: age", "name: type"},
        {update, "name: age", "name: class"},
        {user, "name: avatar", "name: object"}}},
      {"members that are not identifiers",
       {{user, "name: age", "name: first-name"},
        {create, "name: age", "name: first-name"},
        {update, "name: age", "name: 2fa"},
        {user, "name: avatar", "name: 名字"},
        {freeze, "name: reason", "name: reason_"}}},
      {"quotes and backslashes in descriptions",
       {{user, "description: 用户\"甲\"\\乙", "description: 'a \"b\" \\c $d ${e} \\u0041'"}}},
      {"a service and schema named by a keyword",
       {{"services/user/service.yaml", "name: user", "name: type"},
        {api, "", ""},
        {user, "name: user", "name: type"},
        {user, "", "schemas/type.yaml"}},
       "type"},
      {"a method named by a keyword", {{freeze, "name: freezeUser", "name: class"}}},
      {"a method name that cannot be joined",
       {{freeze, "name: freezeUser", "name: 2fa"}},
       "user",
       {},
       "\"2fa\""},
      {"a member name with a backtick",
       {{user, "name: age", "name: \"a`ge\""}, {create, "name: age", "name: \"a`ge\""}},
       "user",
       {},
       "\"a`ge\""},
      {"a schema name that cannot be joined",
       {{"services/user/service.yaml", "name: user", "name: first-user"},
        {api, "", ""},
        {user, "name: user", "name: first-user"},
        {user, "", "schemas/first-user.yaml"}},
       "first-user",
       {},
       "\"first-user\""},
      {"a sub-project leaving the folder", {}, "user", {"--spn", "../../x"}, "\"../../x\""},
      {"an empty project name",
       {{"project.yaml", "name: my-shop", "name: \"\""}},
       "user",
       {},
       "项目名称为空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path folder = CopyWithEdits(fixture, dir.path(), c.edits);
    const std::string code = dir.path() + "/code/";
    // The HTTP routes need an API of the service; renamed services have none. A run refuses
    // the name or writes files that parse: a generator that does not use a name may accept it.
    int refused = 0;
    for (auto run : Runs(c.model, c.model == "user" ? "user" : "")) {
      run.insert(run.end(), c.extra.begin(), c.extra.end());
      Result r = Gen(folder, code, run);
      if (r.status == 0 && !c.refused.empty()) {
        EXPECT_THAT(r.out, HasSubstr(".scala")) << run[0];
      }
      if (r.status == 0) continue;
      ++refused;
      EXPECT_EQ(r.status, 1) << run[0];
      EXPECT_THAT(r.err, HasSubstr(c.refused.empty() ? "(nothing refused)" : c.refused)) << run[0];
      EXPECT_EQ(r.out, "") << run[0];
    }
    if (!c.refused.empty()) {
      EXPECT_GE(refused, 4) << "the domain and actor runs refuse it";
    }
    if (HaveScalaParser() && fs::exists(code)) {
      EXPECT_EQ(ScalaParseErrors(ScalaFiles(code)), "");
    }
  }
}

TEST(ScalaServiceTest, CommandLineOfTheFamily) {
  const fs::path fixture = kSource / "tests/fixtures/scala_service/shop";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;  // err: a piece of standard error
  } cases[] = {
      // Required flags are refused by the parser before anything runs.
      {{"akka-actor", "--an", "user"}, 1, "", "--pn is required"},
      {{"akka-domain"}, 1, "", "--mn is required"},
      {{"akka-read"}, 1, "", "--mn is required"},
      {{"akka-http"}, 1, "", "--rn is required"},
      // Types the generators do not know are refused, naming the ones they know.
      {{"akka-actor", "--at", "otherBehavior", "--an", "user", "--pn", "account"},
       1,
       "",
       "--at 的值 \"otherBehavior\" 无效：可选的值只有 entityBehavior、serviceBehavior、"
       "shardRepositoryBehavior（或不给出）"},
      {{"akka-domain", "--mn", "user", "--mt", "entity"},
       1,
       "",
       "--mt 的值 \"entity\" 无效：可选的值只有 anemicDomainModel（或不给出）"},
      // Missing inputs are named, with what there is.
      {{"akka-actor", "--an", "nobody", "--pn", "account"},
       1,
       "",
       "找不到名为nobody的服务，无法生成Actor行为 entityBehavior；描述中的服务有：user"},
      {{"akka-domain", "--mn", "nobody"},
       1,
       "",
       "找不到名为nobody的schema，无法生成領域模型；描述中的schema有：address, phone, user"},
      {{"akka-actor", "--an", "user", "--pn", "../x"}, 1, "", "父模块名称 \"../x\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    TempDir code;
    Result r = Gen(fixture, code.path() + "/", c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_THAT(r.err, HasSubstr(c.err));
    }
    EXPECT_TRUE(ScalaFiles(code.path()).empty());
  }
}

TEST(ScalaServiceTest, ExistingFilesAreKeptAndTheCodeRootIsGluedToTheName) {
  const fs::path fixture = kSource / "tests/fixtures/scala_service/shop";
  TempDir dir;
  const std::string code = dir.path() + "/code";  // no separator: the folder is "codeshop"
  const std::vector<std::string> run = {"akka-actor", "--at", "serviceBehavior", "--an",
                                        "user",       "--pn", "account"};
  Result first = Gen(fixture, code, run);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string proxy =
      dir.path() +
      "/codeshop/src/main/scala/com/orvane/myshop/actor/behaviors/application/account/"
      "UserServiceBehavior.scala";
  EXPECT_THAT(first.out, HasSubstr("没有可用于此文件:" + proxy + "的代码格式化工具\n"));
  EXPECT_THAT(first.out, HasSubstr("\n" + proxy + "\n"));
  std::ofstream(proxy, std::ios::trunc) << "// kept\n";
  Result again = Gen(fixture, code, run);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "\n");
  EXPECT_EQ(Slurp(proxy), "// kept\n");
}

}  // namespace
}  // namespace vantor::testing
