/*
 * Renders Go files over existing ones in a temporary folder to check the finaliser. An appended
 * section gains only the imports its code uses. A syntax error leaves the old file as it was, and
 * the error names the position and shows the full content.
 */
#include "codegen/golang/finalize.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/error.h"
#include "codegen/render_testing.h"

namespace vantor::codegen::golang {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

using codegen::testing::Read;
using codegen::testing::RenderTest;
using codegen::testing::Text;
using codegen::testing::WriteText;

TEST_F(RenderTest, AppendedGoSectionBringsItsImportsAndWholeFileIsFormatted) {
  WriteText(dir_ / "f/repo.go", "package factory\n\nimport (\n\t\"fmt\"\n)\n");
  File f = NewGoFile("f/repo.go", {Text("fn", "func A() {\nfmt.Println(time.Now())\n}\n")});
  // Clearing SkipExist lets rendering touch the existing file that NewGoFile would otherwise leave
  // alone.
  f.SkipExist = false;
  // "os" is offered but never used, so pruning drops it while "time" stays.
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
