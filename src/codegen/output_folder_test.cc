/*
 * Tests OutputFolder in a fresh scratch folder from RenderTest, one behaviour per test: how paths
 * resolve on the real file system, how a failed commit rolls back, how a folder swapped for a
 * symlink is refused, how uncommitted folders are removed, how stale temporaries are cleaned up,
 * how modes and the umask apply, which files are refused, and how long names are handled. Most
 * tests end the OutputFolder's scope before checking the disk, so the lock is released and the
 * cleanup for a run without a commit has already happened.
 */
#include "codegen/output_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "base/error.h"
#include "codegen/render_testing.h"

namespace vantor::codegen {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::Read;
using testing::RenderTest;
using testing::WriteText;

// Returns the message of a thrown Error, or "" when `f` returns normally; any other exception type
// escapes and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// Sets up one entry for each kind of path Resolve must judge: "away" leads outside, "here" leads
// inside, "dangling" leads nowhere, and a file and a folder sit where the other kind is needed.
TEST_F(RenderTest, PathsAreCheckedOnTheRealFileSystem) {
  const fs::path out = dir_ / "out";
  const fs::path outside = dir_ / "outside";
  fs::create_directories(out / "real");
  fs::create_directories(outside);
  fs::create_symlink(outside, out / "away");
  fs::create_symlink(out / "real", out / "here");
  fs::create_symlink(out / "nowhere-target", out / "dangling");
  WriteText(out / "file", "x");
  fs::create_directories(out / "folder");
  OutputFolder folder(out.string());

  struct Case {
    std::string relative;
    std::string error;  // "" when allowed
  } cases[] = {
      {"away/a.go", "符号链接 " + (out / "away").string()},
      {"dangling", "指向不存在的位置"},
      {"file/a.go", (out / "file").string() + " 不是文件夹"},
      {"folder", (out / "folder").string() + " 是文件夹"},
      {"a\nb.go", "控制字符"},
      {"../a.go", "超出了输出目录"},
      {"here/a.go", ""},
      {"new/deep/a.go", ""},
  };
  // An empty expected error means Resolve must succeed; otherwise only a fragment, usually the
  // offending path, has to appear in the message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    const std::string error = ErrorOf([&] { folder.Resolve(c.relative); });
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_THAT(error, HasSubstr(c.error));
    }
  }
  // Followed inside, printed as asked.
  OutputFolder::Target t = folder.Resolve("here/a.go");
  // `shown` keeps the symlink as asked, while `real` is compared against canonical(out) because it
  // resolves every symlink, including any in the scratch folder's own path.
  EXPECT_EQ(t.shown, (out / "here/a.go").string());
  EXPECT_EQ(t.real, (fs::canonical(out) / "real/a.go").string());
}

// Stages a replacement, two new files and new nested folders, then turns "blocked" into a file so
// that creating its folder fails; whatever order Commit writes in, everything it did before the
// failure must be undone.
TEST_F(RenderTest, AFailedCommitLeavesTheFolderAsItWas) {
  const fs::path out = dir_ / "out";
  WriteText(out / "old.txt", "old\n");
  chmod((out / "old.txt").c_str(), 0640);
  std::ostringstream notices;
  {
    OutputFolder folder(out.string());
    folder.Stage(folder.Resolve("old.txt"), "new\n", "", false);
    folder.Stage(folder.Resolve("created.txt"), "created\n", "", true);
    folder.Stage(folder.Resolve("fresh/deep/first.txt"), "first\n", "", true);
    folder.Stage(folder.Resolve("blocked/late.txt"), "late\n", "", true);
    // Something takes the place of a folder the commit needs.
    WriteText(out / "blocked", "a file now");
    EXPECT_THAT(ErrorOf([&] { folder.Commit(notices); }), HasSubstr("blocked"));
  }
  EXPECT_EQ(Read(out / "old.txt"), "old\n");
  EXPECT_FALSE(fs::exists(out / "created.txt"));
  // "fresh" and "fresh/deep" did not exist before the commit, so the rollback removes them along
  // with created.txt.
  EXPECT_FALSE(fs::exists(out / "fresh"));  // the folders it made go with it
  struct stat st;
  ASSERT_EQ(stat((out / "old.txt").c_str(), &st), 0);
  // The restored file keeps its 0640 mode, not just its old text.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Between the checks and the writing, a folder is swapped for a symlink leading outside: the
// commit walks the folders from the locked one without following links, so it refuses instead.
TEST_F(RenderTest, AFolderSwappedForASymlinkBeforeTheCommitIsNotFollowed) {
  const fs::path out = dir_ / "out";
  const fs::path outside = dir_ / "outside";
  fs::create_directories(out / "pkg/domain");
  fs::create_directories(outside);
  WriteText(out / "pkg/domain/edited.go", "old\n");
  std::ostringstream notices;
  OutputFolder folder(out.string());
  folder.Stage(folder.Resolve("pkg/domain/new.go"), "new\n", "", true);
  folder.Stage(folder.Resolve("pkg/domain/edited.go"), "edited\n", "", false);
  // The real folder moves aside and a symlink to `outside` takes its name after both Resolve calls
  // have already passed.
  fs::rename(out / "pkg/domain", out / "pkg/moved");
  fs::create_directory_symlink(outside, out / "pkg/domain");
  EXPECT_THAT(ErrorOf([&] { folder.Commit(notices); }),
              HasSubstr("符号链接 " + (out / "pkg/domain").string()));
  // Neither file reaches `outside`, and the edited file, now under "moved", keeps its old text.
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_EQ(Read(out / "pkg/moved/edited.go"), "old\n");
}

// The output folder and its parents that a run creates stay only when the run commits.
TEST_F(RenderTest, ARunThatDoesNotCommitRemovesTheFoldersItCreated) {
  // "kept" exists beforehand, so only "new" and "out" count as created, and the run that never
  // commits removes just those.
  fs::create_directories(dir_ / "kept");
  { OutputFolder failed((dir_ / "kept/new/out").string()); }
  EXPECT_TRUE(fs::exists(dir_ / "kept"));
  EXPECT_FALSE(fs::exists(dir_ / "kept/new"));

  std::ostringstream notices;
  {
    OutputFolder done((dir_ / "kept/new/out").string());
    // A Commit with nothing staged is still enough to keep the folders the constructor made.
    done.Commit(notices);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "kept/new/out"));
}

// A run killed while writing leaves its temporary file; the next run removes what has the name
// of one of ours, and nothing else.
TEST_F(RenderTest, TemporaryFilesLeftByAKilledRunAreRemovedUnderTheLock) {
  // A temporary is ".vantor-" followed by exactly six letters or digits in the folder itself; five
  // or seven characters, a missing dot, a dot among the six, or a subfolder all leave the file in
  // place.
  const fs::path out = dir_ / "out";
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {".vantor-aB3xY9", true},      {".vantor-000000", true}, {".vantor-aB3xY", false},
      {".vantor-aB3xY9z", false},    {"vantor-aB3xY9", false}, {".vantor-aB3x.9", false},
      {"sub/.vantor-aB3xY9", false},  // only the folder itself holds them
  };
  for (const Case& c : cases) WriteText(out / c.name, "partial");
  // These names match the pattern, but a folder and a symlink must survive: only files are
  // removed.
  fs::create_directories(out / ".vantor-Folder");
  fs::create_symlink(out / "sub", out / ".vantor-Link12");
  { OutputFolder folder(out.string()); }
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(out / c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(out / ".vantor-Folder"));
  EXPECT_TRUE(fs::is_symlink(out / ".vantor-Link12"));
}

// A new file's mode is what it asks for less the umask; its folders get 0777 less the umask.
TEST_F(RenderTest, NewFilesAndFoldersHonourTheUmask) {
  // For example, with mask 022 a file asking for 0666 gets 0644 and its folder gets 0777 & ~022 =
  // 0755; with mask 002, asking for 0644 stays 0644.
  struct Case {
    mode_t mask, asked, file, folder;
  } cases[] = {
      {022, 0666, 0644, 0755},
      {002, 0666, 0664, 0775},
      {002, 0644, 0644, 0775},
      {077, 0666, 0600, 0700},
  };
  std::ostringstream notices;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << c.mask << " " << c.asked);
    const fs::path out = dir_ / "out";
    // Each case starts without "out", so both the folder "a" and the file are created under that
    // case's umask.
    fs::remove_all(out);
    // umask is process-wide and returns the previous mask, which is restored only after the folder
    // is destroyed.
    const mode_t before = umask(c.mask);
    {
      OutputFolder folder(out.string());
      folder.Stage(folder.Resolve("a/b.txt"), "x", "", true, c.asked);
      folder.Commit(notices);
    }
    umask(before);
    struct stat st;
    ASSERT_EQ(stat((out / "a/b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.file);
    ASSERT_EQ(stat((out / "a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.folder);
  }
}

TEST_F(RenderTest, EditsKeepTheModeAndReadOnlyFilesAreLeftAlone) {
  const fs::path out = dir_ / "out";
  WriteText(out / "group.txt", "a\n");
  chmod((out / "group.txt").c_str(), 0640);
  WriteText(out / "locked.txt", "a\n");
  chmod((out / "locked.txt").c_str(), 0444);
  std::ostringstream notices;
  OutputFolder folder(out.string());
  // A 0444 file is refused at Stage, and so is a file with a second hard link, each with an error
  // naming the path.
  EXPECT_THAT(ErrorOf([&] { folder.Stage(folder.Resolve("locked.txt"), "b\n", "", false); }),
              HasSubstr((out / "locked.txt").string() + " 是只读的"));
  WriteText(out / "linked.txt", "a\n");
  fs::create_hard_link(out / "linked.txt", out / "other-name.txt");
  EXPECT_THAT(ErrorOf([&] { folder.Stage(folder.Resolve("linked.txt"), "b\n", "", false); }),
              HasSubstr((out / "linked.txt").string() + " 有多个硬链接"));
  folder.Stage(folder.Resolve("group.txt"), "b\n", "", false);
  // The refused Stage calls left nothing staged, so Commit lists only group.txt.
  EXPECT_EQ(folder.Commit(notices), std::vector<std::string>{(out / "group.txt").string()});
  EXPECT_EQ(Read(out / "group.txt"), "b\n");
  EXPECT_EQ(Read(out / "locked.txt"), "a\n");
  struct stat st;
  ASSERT_EQ(stat((out / "group.txt").c_str(), &st), 0);
  // The replaced file keeps its 0640 mode rather than the default mode for new files.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(RenderTest, AFileThatAppearsBeforeTheCommitIsNotReplaced) {
  const fs::path out = dir_ / "out";
  std::ostringstream notices;
  OutputFolder folder(out.string());
  folder.Stage(folder.Resolve("once.txt"), "ours\n", "", true);
  folder.Stage(folder.Resolve("must.txt"), "ours\n", "", false);
  WriteText(out / "once.txt", "theirs\n");
  WriteText(out / "must.txt", "theirs\n");
  // must.txt was staged as absent without skip_if_present, so finding it at commit is an error;
  // once.txt is skipped and left to the other writer.
  EXPECT_THAT(ErrorOf([&] { folder.Commit(notices); }), HasSubstr("must.txt"));
  EXPECT_EQ(Read(out / "once.txt"), "theirs\n");
  EXPECT_EQ(Read(out / "must.txt"), "theirs\n");
}

// The temporary name is a fixed 14 characters (".vantor-" plus six), whatever the target's length,
// so a 250-byte name can still be written beside it.
TEST_F(RenderTest, LongFileNamesFitBesideTheirTemporaryFile) {
  const std::string name(250, 'a');
  std::ostringstream notices;
  OutputFolder folder((dir_ / "out").string());
  folder.Stage(folder.Resolve(name), "x", "", true);
  EXPECT_EQ(folder.Commit(notices).size(), 1u);
  EXPECT_EQ(Read(dir_ / "out" / name), "x");
}

}  // namespace
}  // namespace vantor::codegen
