#include "codegen/golang/finalize.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dsl/engine/error.h"

namespace vantor::codegen::golang {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

SectionTemplate Text(const std::string& name, const std::string& source) {
  SectionTemplate s;
  s.Name = name;
  s.Source = source;
  return s;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vantor-go-render-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::ostringstream notices_;
};

TEST_F(RenderTest, AppendedGoSectionBringsItsImportsAndWholeFileIsFormatted) {
  WriteText(dir_ / "f/repo.go", "package factory\n\nimport (\n\t\"fmt\"\n)\n");
  File f = NewGoFile("f/repo.go", {Text("fn", "func A() {\nfmt.Println(time.Now())\n}\n")});
  f.SkipExist = false;
  f.FinalizeFunc = GoFinalizer({SimpleImport("time"), SimpleImport("os")});
  f.Render(dir_.string(), notices_);
  EXPECT_EQ(Read(dir_ / "f/repo.go"),
            "package factory\n\nimport (\n\t\"fmt\"\n\t\"time\"\n)\n\nfunc A() "
            "{\n\tfmt.Println(time.Now())\n}\n");
  EXPECT_EQ(notices_.str(), "");
}

TEST_F(RenderTest, GoSyntaxErrorKeepsOldFileAndReportsContent) {
  WriteText(dir_ / "a.go", "package a\n");
  File f = NewGoFile("a.go", {Text("x", "func {\n")});
  f.SkipExist = false;
  try {
    f.Render(dir_.string(), notices_);
    FAIL();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr((dir_ / "a.go").string() + ":2:6: "));
    EXPECT_THAT(e.what(), HasSubstr("\n========\nContent:\npackage a\nfunc {\n"));
  }
  EXPECT_EQ(Read(dir_ / "a.go"), "package a\n");
}

}  // namespace
}  // namespace vantor::codegen::golang
