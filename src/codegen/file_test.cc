/*
 * Tests File rendering through the RenderTest fixture, which provides a temporary folder dir_ and
 * a notices_ stream. The cases cover section order and notices, skipping, appending and
 * truncating, and errors that leave the old file in place. They also cover paths that would leave
 * the output folder and finalisers. FakeGenerator returns a fixed list of files, so
 * GeneratorRegistry::Generate is tested with no description input: sorted, unique absolute paths,
 * an emptied registry, and the Faults raised for unregistered or misnamed sections.
 */
#include "codegen/file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/error.h"
#include "codegen/generator.h"
#include "codegen/render_testing.h"
#include "codegen/template_registry.h"

namespace vantor::codegen {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Files default to SkipExist, so a test that appends or truncates passes false.
File MakeFile(const std::string& path, std::vector<SectionTemplate> sections, bool skip = true) {
  File f;
  f.RelativePath = path;
  f.SectionTemplates = std::move(sections);
  f.SkipExist = skip;
  return f;
}

using testing::Read;
using testing::RenderTest;
using testing::Text;
using testing::WriteText;

TEST_F(RenderTest, WritesSectionsInOrderAndAnnouncesFilesWithoutFormatter) {
  Map data;
  data.entries["name"] = Value("shop");
  File f = MakeFile("docs/README.md", {Text("a", "# {{ .name }}\n", Value(data)),
                                       Text("b", "{{ .missing }}\n", Value(data))});
  std::string path = f.Render(dir_.string(), notices_);
  EXPECT_EQ(path, (dir_ / "docs/README.md").string());
  // A key missing from a Map renders as "<no value>"; contrast the missing Record field below,
  // which throws.
  EXPECT_EQ(Read(path), "# shop\n<no value>\n");
  EXPECT_EQ(notices_.str(), "没有可用于此文件:" + path + "的代码格式化工具\n");
}

TEST_F(RenderTest, SkipExistLeavesFileAloneSilently) {
  WriteText(dir_ / "a.yaml", "old\n");
  File f = MakeFile("a.yaml", {Text("x", "new\n")});
  EXPECT_EQ(f.Render(dir_.string(), notices_), "");
  EXPECT_EQ(Read(dir_ / "a.yaml"), "old\n");
  // A skipped file returns "" and prints no notice, since nothing is written.
  EXPECT_EQ(notices_.str(), "");
}

TEST_F(RenderTest, AppendsToExistingFileUnlessTruncating) {
  WriteText(dir_ / "a.txt", "old\n");
  MakeFile("a.txt", {Text("x", "new\n")}, false).Render(dir_.string(), notices_);
  // Neither skipping nor truncating, so the new section is appended after the old text.
  EXPECT_EQ(Read(dir_ / "a.txt"), "old\nnew\n");
  File trunc = MakeFile("a.txt", {Text("x", "only\n")}, false);
  trunc.IsTrunc = true;
  trunc.Render(dir_.string(), notices_);
  EXPECT_EQ(Read(dir_ / "a.txt"), "only\n");
}

TEST_F(RenderTest, ExecutionErrorLeavesExistingFileUntouched) {
  WriteText(dir_ / "a.txt", "old\n");
  Record rec;
  rec.Set("Known", Value("k"));
  File f = MakeFile(
      "a.txt",
      {Text("ok", "new {{ .Known }}\n", Value(rec)), Text("bad", "{{ .Unknown }}\n", Value(rec))},
      false);
  // The first section renders before the second fails, but Render stages nothing until Commit, so
  // the old file stays as it was.
  EXPECT_THROW(f.Render(dir_.string(), notices_), Fault);  // a field the record lacks
  EXPECT_EQ(Read(dir_ / "a.txt"), "old\n");
  EXPECT_FALSE(fs::exists(dir_ / "b.txt"));
  // No temporary file is left behind either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(RenderTest, TemplateThatDoesNotParseIsAFault) {
  File f = MakeFile("a.txt", {Text("bad", "{{ if .X }}")});
  EXPECT_THROW(f.Render(dir_.string(), notices_), Fault);
}

TEST_F(RenderTest, RefusesPathsThatLeaveTheOutputFolder) {
  // Each path is refused with Error: climbing out with "..", an absolute path, an empty path and
  // "." (the folder itself).
  for (const char* rel : {"../escape.txt", "a/../../escape.txt", "/etc/escape.txt", "", "."}) {
    File f = MakeFile(rel, {Text("x", "x")});
    EXPECT_THROW(f.Render((dir_ / "out").string(), notices_), Error) << rel;
  }
  EXPECT_FALSE(fs::exists(dir_ / "escape.txt"));
  // A ".." that stays inside is fine and normalised.
  File inside = MakeFile("a/../b.txt", {Text("x", "x")});
  // "a/../b.txt" normalises to b.txt directly in the folder.
  EXPECT_EQ(inside.Render(dir_.string(), notices_), (dir_ / "b.txt").string());
}

TEST_F(RenderTest, FinaliserTextIsWrittenAndItsFailureKeepsTheOldFile) {
  WriteText(dir_ / "a.src", "old\n");
  File f = MakeFile("a.src", {Text("x", "new\n")}, false);
  std::string seen_path;
  f.FinalizeFunc = [&](std::string content, const std::string& abs) {
    seen_path = abs;
    return "[" + content + "]";
  };
  std::string path = f.Render(dir_.string(), notices_);
  // The finaliser receives the file's absolute path, the same one Render returns.
  EXPECT_EQ(seen_path, path);
  EXPECT_EQ(Read(path), "[old\nnew\n]");
  EXPECT_EQ(notices_.str(), "");  // a finalised file gets no notice

  f.FinalizeFunc = [](std::string, const std::string&) -> std::string { throw Error("bad"); };
  // A throwing finaliser stops the write, so the text from the first render stays.
  EXPECT_THROW(f.Render(dir_.string(), notices_), Error);
  EXPECT_EQ(Read(path), "[old\nnew\n]");
}

TEST_F(RenderTest, FileWithoutFinaliserIsWrittenAsRenderedWithANotice) {
  // No finaliser is attached here, so the odd spacing is written unchanged and the notice names
  // the path.
  File f = MakeFile("x.Go", {Text("x", "package   x\n")});
  std::string path = f.Render(dir_.string(), notices_);
  EXPECT_THAT(notices_.str(), HasSubstr(path));
  EXPECT_EQ(Read(path), "package   x\n");
}

// A generation run renders registered templates only.
constexpr char kOne[] = "1\n";
constexpr char kTwo[] = "2\n";
constexpr char kThree[] = "3\n";
// Registers three built-ins; the sections below must name them one, two and three with exactly
// these texts.
VANTOR_BUILTIN_TEMPLATE(kOne, "test/one", "a line");
VANTOR_BUILTIN_TEMPLATE(kTwo, "test/two", "a line");
VANTOR_BUILTIN_TEMPLATE(kThree, "test/three", "a line");

class FakeGenerator : public Generator {
 public:
  FakeGenerator(std::string name, std::vector<File> files)
      : name_(std::move(name)), files_(std::move(files)) {}
  std::vector<File> Gen(const std::vector<dsl::Root*>&) override { return files_; }
  std::string GeneratorName() const override { return name_; }

 private:
  std::string name_;
  std::vector<File> files_;
};

// z.txt appears twice, both appending, so its text is "1\n3\n" and it is listed once; paths come
// back absolute and sorted, and Generate empties the registry.
TEST_F(RenderTest, GenerateListsSortedAbsolutePathsOnceAndEmptiesRegistry) {
  GeneratorRegistry reg;
  reg.RegisterGenerator(std::make_unique<FakeGenerator>(
      "g", std::vector<File>{MakeFile("z.txt", {Text("one", kOne)}, false),
                             MakeFile("a/b.txt", {Text("two", kTwo)}),
                             MakeFile("z.txt", {Text("three", kThree)}, false)}));
  fs::path cwd = fs::current_path();
  // The working folder moves to dir_ so the relative "out" resolves under it, and is restored
  // before any expectation.
  fs::current_path(dir_);
  std::vector<std::string> paths = reg.Generate({}, "out", notices_);
  fs::current_path(cwd);
  EXPECT_THAT(paths, ElementsAre((dir_ / "out/a/b.txt").string(), (dir_ / "out/z.txt").string()));
  EXPECT_EQ(Read(dir_ / "out/z.txt"), "1\n3\n");
  EXPECT_EQ(reg.size(), 0u);
  // A second run over existing SkipExist files writes and lists nothing.
  reg.RegisterGenerator(std::make_unique<FakeGenerator>(
      "g", std::vector<File>{MakeFile("a/b.txt", {Text("two", kTwo)})}));
  // a/b.txt now exists and is SkipExist, so the second run writes and lists nothing.
  EXPECT_TRUE(reg.Generate({}, (dir_ / "out").string(), notices_).empty());
  // A section whose text no built-in has is the program's defect, and nothing is written.
  reg.RegisterGenerator(std::make_unique<FakeGenerator>(
      "g", std::vector<File>{MakeFile("c.txt", {Text("x", "4\n")})}));
  // "4\n" matches no registered text, so Generate throws Fault and c.txt is never written.
  EXPECT_THROW(reg.Generate({}, (dir_ / "out").string(), notices_), Fault);
  EXPECT_FALSE(fs::exists(dir_ / "out/c.txt"));
  // So is a section named otherwise than the built-in it renders.
  GeneratorRegistry misnamed;
  misnamed.RegisterGenerator(std::make_unique<FakeGenerator>(
      "g", std::vector<File>{MakeFile("d.txt", {Text("two", kOne)})}));
  // kOne's text under the name "two" is refused as misnamed, again with nothing written.
  EXPECT_THROW(misnamed.Generate({}, (dir_ / "out").string(), notices_), Fault);
  EXPECT_FALSE(fs::exists(dir_ / "out/d.txt"));
}

// A second generator with the same name throws Error and the registry keeps only the first.
TEST(GeneratorRegistryTest, DuplicateNameIsRefused) {
  GeneratorRegistry reg;
  reg.RegisterGenerator(std::make_unique<FakeGenerator>("Api", std::vector<File>{}));
  try {
    reg.RegisterGenerator(std::make_unique<FakeGenerator>("Api", std::vector<File>{}));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "重复的Generator对象 Api");
  }
  EXPECT_EQ(reg.size(), 1u);
}

}  // namespace
}  // namespace vantor::codegen
