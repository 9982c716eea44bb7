/*
 * Drives the vantor binary end to end through `init`: the first test makes a new description
 * folder, checks the list of files the run prints, runs `validate --strict` on it, feeds it to
 * each generator of the Go and Scala families and, when a Go toolchain is on the PATH, builds the
 * Go project with gotool::GoBuild. The second test feeds `init` names it must refuse and checks
 * that nothing is written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The folder `init` writes is a start: `validate` finds nothing in it, every generator of every
// family takes it, and the Go service made from it builds.
TEST(InitTest, TheNewFolderPassesValidateAndEveryGenerator) {
  TempDir tmp;
  // Both roots keep their trailing separator because paths are joined by plain concatenation, as
  // in drumes + "notes/" + file below.
  const std::string drumes = tmp.path() + "/drumes/";
  const std::string code = tmp.path() + "/code/";
  Result init = RunVantor({"init", "notes", "-e", drumes});
  ASSERT_EQ(init.status, 0) << init.err;
  for (const char* file :
       {"project.yaml", "attributes/noteId.yaml", "schemas/note.yaml", "services/note/service.yaml",
        "services/note/methods/createNote.yaml", "api/http/note.yaml"}) {
    EXPECT_THAT(init.out, HasSubstr(drumes + "notes/" + file + "\n")) << file;
  }

  Result valid = RunVantor({"validate", "-e", drumes, "-n", "notes", "--strict"});
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
  EXPECT_THAT(valid.out, HasSubstr("no problems found"));

  // Every run writes into the same code root, so the Go build at the end sees what all the Go runs
  // wrote together.
  const std::vector<std::vector<std::string>> runs = {
      {"go-project", "--wf", "beego", "--pf", "pg", "--mf", "sarama"},
      {"domain", "--mn", "note", "--mt", "entity", "--pf", "pg"},
      {"service", "--sn", "note", "--pn", "note"},
      {"http", "--sfn", "note", "--rn", "note"},
      {"openapi"},
      {"akka-domain", "--mn", "note"},
      {"akka-actor", "--pn", "note", "--an", "note", "--at", "entityBehavior"},
      {"akka-actor", "--pn", "note", "--an", "note", "--at", "serviceBehavior"},
      {"akka-actor", "--pn", "note", "--an", "note", "--at", "shardRepositoryBehavior"},
      {"akka-http", "--rn", "note", "--sfn", "note", "--mn", "note"},
      {"akka-read", "--mn", "note", "--pf", "slick"},
  };
  for (const std::vector<std::string>& run : runs) {
    std::vector<std::string> args = {"gen"};
    args.insert(args.end(), run.begin(), run.end());
    args.insert(args.end(), {"-e", drumes, "-c", code, "-n", "notes"});
    Result r = RunVantor(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(run) << "\n" << r.err;
    // "\n" is what a run that wrote no file prints, so this line catches a generator that succeeds
    // without output.
    EXPECT_NE(r.out, "\n") << "nothing written: " << ::testing::PrintToString(run);
  }
  // Without `go` on the PATH this last check is dropped and the test still passes on the checks
  // above.
  if (gotool::HaveTool("go")) {
    EXPECT_EQ(gotool::GoBuild(code + "notes", "example.com/notes"), "");
  }
}

// Nothing is written over a folder that exists, nor under a name no project can have.
TEST(InitTest, RefusesAnExistingFolderAndNamesNoProjectCanHave) {
  TempDir tmp;
  const std::string drumes = tmp.path() + "/";
  // The nested schemas/ folder makes "taken" an existing folder that is not empty.
  fs::create_directories(tmp.path() + "/taken/schemas");
  struct Case {
    std::string name, message;
  } cases[] = {
      {"taken", "已经存在"},
      {"Notes", "不能用作新的描述文件夹"},
      {"../x", "不能用作新的描述文件夹"},
      {"9lives", "不能用作新的描述文件夹"},
      {"", "不能用作新的描述文件夹"},
  };
  // Each refused name must give status 1, its message on standard error and nothing on standard
  // output.
  for (const Case& c : cases) {
    Result r = RunVantor({"init", c.name, "-e", drumes});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_THAT(r.err, HasSubstr(c.message)) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
  // The walk covers only the temporary folder, so exactly two entries means each refused run left
  // the folder as it was.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(tmp.path()),
                          fs::recursive_directory_iterator()),
            2);  // taken/ and taken/schemas/ only
}

}  // namespace
}  // namespace vantor::testing
