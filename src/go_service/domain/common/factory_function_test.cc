/*
 * Tests DeclaresFunction on real declarations against calls, comments and longer names that share
 * a prefix. Tests FactoryFunctionFile against an in-memory reader for a missing file, a file
 * lacking the function and a file already declaring it.
 */
#include "go_service/domain/common/factory_function.h"

#include <gtest/gtest.h>

namespace vantor::go_service::domain::common {
namespace {

// The true cases cover a blank before "(", a tab after func and an unterminated declaration. The
// false cases cover a longer name, a different name with a shared part, a call, a comment and a
// file without the function.
TEST(FactoryFunctionTest, OnlyADeclarationCounts) {
  struct Case {
    const char* source;
    bool declares;
  } cases[] = {
      {"package factory\n\nfunc CreateUserRepository(options map[string]interface{}) {}\n", true},
      {"func CreateUserRepository (o int) {}", true},
      {"package factory\nfunc\tCreateUserRepository(", true},
      {"package factory\n\nfunc CreateUserRepositoryV2(options int) {}\n", false},
      {"package factory\n\nfunc CreateSuperUserRepository(options int) {}\n", false},
      {"x := CreateUserRepository(nil)\n", false},
      {"// func CreateUserRepository(options) is generated\n", false},
      {"package factory\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeclaresFunction(c.source, "CreateUserRepository"), c.declares) << c.source;
  }
}

// The same function is tried against one path while the reader's contents change between calls.
TEST(FactoryFunctionTest, AppendsOnlyWhatTheFileLacks) {
  dsl::MemoryReader files;
  codegen::SectionTemplate header;
  header.Name = "source-header";
  FactoryFunction function{"CreateX", {}, {}};
  function.Section.Name = "repository-factory-func";

  // A missing file starts with the header.
  std::optional<codegen::File> fresh =
      FactoryFunctionFile(files, "out", "f/r.go", header, function);
  ASSERT_TRUE(fresh);
  ASSERT_EQ(fresh->SectionTemplates.size(), 2u);
  EXPECT_EQ(fresh->SectionTemplates[0].Name, "source-header");
  // A newly started file is neither skipped when present nor truncated.
  EXPECT_FALSE(fresh->SkipExist);
  EXPECT_FALSE(fresh->IsTrunc);

  // The file now exists but declares only CreateY, so CreateX is still appended.
  files.Add("out/f/r.go", "package factory\n\nfunc CreateY() {}\n");
  std::optional<codegen::File> append =
      FactoryFunctionFile(files, "out", "f/r.go", header, function);
  ASSERT_TRUE(append);
  // The existing file already has its header, so only the function section is added.
  ASSERT_EQ(append->SectionTemplates.size(), 1u);
  EXPECT_EQ(append->SectionTemplates[0].Name, "repository-factory-func");

  // Renaming the function to one the file declares makes the call return nothing.
  function.Name = "CreateY";
  EXPECT_FALSE(FactoryFunctionFile(files, "out", "f/r.go", header, function));
}

}  // namespace
}  // namespace vantor::go_service::domain::common
