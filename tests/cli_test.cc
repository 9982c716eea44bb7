/*
 * Runs the built vantor binary through RunVantor and checks only what each process leaves behind:
 * its exit status, stdout and stderr. The tests cover root and gen help, the version line, usage
 * shown with status 1 when no sub-command is given, and parser errors for unknown words. They also
 * check that error text is printed unchanged, that gen's help lists its sub-commands in order, and
 * that a flag value outside its allowed set is refused before any file is written. TempDir gives
 * an empty folder wherever a run needs a root.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "run_binary.h"

namespace vantor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Root help must carry the tool's description and name the gen command. gen's help must carry its
// own description and each flag's long form together with its text.
TEST(CliTest, HelpShowsCommandsAndFlagTexts) {
  Result root = RunVantor({"--help"});
  EXPECT_EQ(root.status, 0);
  EXPECT_THAT(root.out,
              HasSubstr("Vantor是一个项目辅助开发工具，可以根据drume中的dsl描述自动生成样版代码"));
  EXPECT_THAT(root.out, HasSubstr("gen"));

  Result gen = RunVantor({"gen", "--help"});
  EXPECT_EQ(gen.status, 0);
  for (const char* text :
       {"根据drume中的dsl描述生成相应的子命令GEN_SUB_CMD专属的代码", "-e,--drumesPath",
        "drume文件夹路径", "-c,--codePath", "代码生成路径", "-n,--drumeName", "drume名称"}) {
    EXPECT_THAT(gen.out, HasSubstr(text));
  }
}

// Only the tails of the default roots are checked, since the home folder differs from machine to
// machine. The trailing "/" in each substring checks that a default root ends with a separator, so
// the -n name can be appended to it directly.
TEST(CliTest, DefaultRootsAreHomeFoldersWithTrailingSeparator) {
  Result gen = RunVantor({"gen", "--help"});
  EXPECT_THAT(gen.out, HasSubstr("/drumes/"));
  EXPECT_THAT(gen.out, HasSubstr("/IdeaProjects/"));
}

TEST(CliTest, VersionPrintsAndSucceeds) {
  Result r = RunVantor({"--version"});
  EXPECT_EQ(r.status, 0);
  // MatchesRegex must match the whole of stdout, so the output is exactly three dot-separated
  // numbers and one newline, with nothing before or after.
  EXPECT_THAT(r.out, ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// No arguments, "gen" alone, and "gen" with only a flag all lack a sub-command. Each must exit
// with 1 and print usage on stdout.
TEST(CliTest, CommandsWithoutSubCommandShowHelpAndFail) {
  for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"gen"},
                    std::vector<std::string>{"gen", "-n", "shop"}}) {
    Result r = RunVantor(args);
    EXPECT_EQ(r.status, 1) << ::testing::PrintToString(args);
    EXPECT_THAT(r.out, HasSubstr("Usage:"));
  }
}

// The unknown word can come before or after flags, or be an unknown flag. In every case stderr
// names the word and shows usage, and stdout holds no "/", so no path or file listing was printed.
TEST(CliTest, UnknownCommandOrFlagFailsWithParserError) {
  for (auto args : {std::vector<std::string>{"gen", "nosuch", "-n", "shop"},
                    std::vector<std::string>{"gen", "nosuch"},
                    std::vector<std::string>{"gen", "-e", "/d/", "nosuch"},
                    std::vector<std::string>{"--nosuch"}}) {
    Result r = RunVantor(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Error:"));
    EXPECT_THAT(r.err, HasSubstr("nosuch"));
    EXPECT_THAT(r.err, HasSubstr("Usage:"));
    EXPECT_THAT(r.out, Not(HasSubstr("/")));
  }
}

}  // namespace
}  // namespace vantor::testing

namespace vantor::testing {
namespace {

// The -n value holds printf-style conversions. The error must contain the full path with "%s" and
// "%d" unchanged, which holds only if the message is written as plain text rather than used as a
// format.
TEST(CliTest, ErrorMessageIsWrittenAsItIsEvenWithPercentSigns) {
  TempDir tmp;
  // The description folder does not exist: the reader's error names its path, "%" and all.
  Result r = RunVantor(
      {"gen", "drume-dsl-attribute", "--an", "x", "-e", tmp.path() + "/", "-n", "sh%sop%d"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, ::testing::HasSubstr(tmp.path() + "/sh%sop%d"));
  EXPECT_EQ(r.out.find('/'), std::string::npos);
}

}  // namespace
}  // namespace vantor::testing

namespace vantor::testing {
namespace {

// Each pattern is a sub-command row in the help list: a newline, two spaces, the name and a space.
// Matching the whole row keeps a name from matching inside another's text. is_sorted on the found
// positions then checks that the rows appear in the order given here, which is alphabetical.
TEST(CliTest, GenHelpListsSubCommandsByName) {
  Result r = RunVantor({"gen", "--help"});
  std::vector<size_t> at;
  for (const char* name :
       {"\n  domain ", "\n  drume-dsl-api ", "\n  drume-dsl-attribute ", "\n  drume-dsl-schema ",
        "\n  drume-dsl-service ", "\n  go-project ", "\n  http ", "\n  service "}) {
    at.push_back(r.out.find(name));
    EXPECT_NE(at.back(), std::string::npos) << name;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << r.out;
}

}  // namespace
}  // namespace vantor::testing

namespace vantor::testing {
namespace {

// A value a flag does not know is a typo: refused naming the flag and listing what it allows,
// before anything is read or written; `--help` lists the same values.
TEST(CliTest, UnknownFlagValuesAreRefusedWithTheAllowedOnes) {
  TempDir tmp;
  // Both roots are an empty folder: a run that got past the check would fail on reading instead.
  const std::string root = tmp.path() + "/";
  // args holds the words after "gen". message is a substring stderr must contain; some cases check
  // only a part of it.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"go-project", "--wf", "gin"}, "--wf 的值 \"gin\" 无效：可选的值只有 beego（或不给出）"},
      {{"go-project", "--pf", "mysql"},
       "--pf 的值 \"mysql\" 无效：可选的值只有 pg、beego（或不给出）"},
      {{"go-project", "--mf", "kafka"},
       "--mf 的值 \"kafka\" 无效：可选的值只有 sarama（或不给出）"},
      {{"go-project", "--dw", "docker"}, "--dw 的值 \"docker\" 无效：可选的值只有 k8s（或不给出）"},
      {{"domain", "--mn", "order", "--mt", "Entity"},
       "--mt 的值 \"Entity\" 无效：可选的值只有 entity、valueObject、domainService（或不给出）"},
      {{"http", "--sfn", "order", "--rn", "order", "--wf", "gin"}, "--wf 的值 \"gin\""},
      {{"akka-actor", "--pn", "order", "--at", "entity"},
       "可选的值只有 entityBehavior、serviceBehavior、shardRepositoryBehavior"},
      {{"akka-domain", "--mn", "order", "--mt", "aggregate"}, "--mt 的值 \"aggregate\""},
      {{"akka-read", "--mn", "order", "--pf", "jdbc"}, "可选的值只有 slick"},
      {{"openapi", "--port", "gin"}, "--port 的值 \"gin\" 无效：可选的值只有 beego（或不给出）"},
      {{"drume-dsl-service", "--sn", "s", "--mn", "m", "--mt", "query"}, "可选的值只有 c、q"},
      {{"drume-dsl-api", "--an", "a", "--sn", "s", "--at", "rest"},
       "可选的值只有 http、grpc、graphql"},
      {{"drume-dsl-attribute", "--an", "a", "--atk", "map"},
       "可选的值只有 primitive、array、schema"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"gen"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Both -e and -c point at the same empty root. root outlives the loop, so the c_str pointers
    // stay valid while they are copied into args.
    for (const char* a : {"-e", root.c_str(), "-c", root.c_str(), "-n", "shop"}) {
      args.push_back(a);
    }
    Result r = RunVantor(args);
    EXPECT_EQ(r.status, 1) << ::testing::PrintToString(c.args);
    EXPECT_THAT(r.err, HasSubstr(c.message)) << ::testing::PrintToString(c.args);
    // Empty stdout together with the check below shows the refusal came before any generation.
    EXPECT_EQ(r.out, "") << ::testing::PrintToString(c.args);
  }
  // No case created the "shop" folder under the root, so no run wrote anything.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/shop"));

  // The --mt help text lists the same values the refusal message lists.
  Result help = RunVantor({"gen", "domain", "--help"});
  EXPECT_THAT(help.out, HasSubstr("（可选的值：entity、valueObject、domainService）"));
}

}  // namespace
}  // namespace vantor::testing
