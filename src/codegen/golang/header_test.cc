/*
 * Checks that Header names its section "source-header" and lays out the import list by count:
 * nothing for none, one on the import line itself, or several in a parenthesised block, each
 * written as Code() gives it.
 */
#include "codegen/golang/header.h"

#include <gtest/gtest.h>

namespace vantor::codegen::golang {
namespace {

std::string Render(const SectionTemplate& section) {
  std::string out;
  section.Write(out);
  return out;
}

TEST(HeaderTest, ImportListLayoutByCount) {
  struct Case {
    std::vector<ImportSpec> imports;
    std::string want;
  } cases[] = {
      {{}, "\npackage constant\n"},
      {{SimpleImport("os")}, "\npackage constant\nimport \"os\"\n\n"},
      {{SimpleImport("fmt"), NewImport("pG", "lib/transaction/pg"), NewImport(".", "shop/pkg/log"),
        NewImport("//_", "shop/pkg/port/beego/routers")},
       "\npackage constant\nimport (\n\"fmt\"\npG \"lib/transaction/pg\"\n. \"shop/pkg/log\"\n"
       "//_ \"shop/pkg/port/beego/routers\"\n)\n\n"},
  };
  // The title is passed, but no expected text contains it, so the rendering is shown not to depend
  // on it.
  for (const Case& c : cases) {
    SectionTemplate header = Header("ignored title", "constant", c.imports);
    EXPECT_EQ(header.Name, "source-header");
    EXPECT_EQ(Render(header), c.want);
  }
}

}  // namespace
}  // namespace vantor::codegen::golang
