/*
 * Checks AddImports through the finaliser, so pruning and grouping decide the final block. Each
 * case adds imports to source and compares the fully formatted text, and unparsable source must
 * come back byte for byte.
 */
#include "codegen/golang/format/add_imports.h"

#include <gtest/gtest.h>

#include "codegen/golang/format/finalize.h"

namespace vantor::codegen::golang::format {
namespace {

// One table row; `want` is compared after FinalizeGolangSource, so imports the code never uses are
// absent from it.
struct Case {
  const char* name;
  const char* source;
  std::vector<golang::ImportSpec> imports;
  const char* want;  // after FinalizeGolangSource
};

TEST(AddImportsTest, JoinsTheImportBlockThenPruningKeepsWhatIsUsed) {
  // In the first case "os" is added but unused, so only fmt and time survive. In the third, "fmt"
  // is already present and is not repeated.
  const Case cases[] = {
      {"no import declaration",
       "package f\n\nfunc A() { fmt.Println(time.Now()) }\n",
       {{"", "time"}, {"", "fmt"}, {"", "os"}},
       "package f\n\nimport (\n\t\"fmt\"\n\t\"time\"\n)\n\nfunc A() { fmt.Println(time.Now()) }\n"},
      {"single import becomes a block",
       "package f\n\nimport \"fmt\"\n\nfunc A() { fmt.Println(pg.X) }\n",
       {{"", "github.com/go-pg/pg/v9"}},
       "package f\n\nimport (\n\t\"fmt\"\n\n\t\"github.com/go-pg/pg/v9\"\n)\n\nfunc A() { "
       "fmt.Println(pg.X) }\n"},
      {"appended to an existing block, present ones not repeated",
       "package f\n\nimport (\n\t\"fmt\"\n)\n\nfunc A() { fmt.Println(d.X) }\n",
       {{"", "fmt"}, {"d", "example.com/shop/pkg/domain"}},
       "package f\n\nimport (\n\t\"fmt\"\n\n\td \"example.com/shop/pkg/domain\"\n)\n\nfunc A() { "
       "fmt.Println(d.X) }\n"},
      {"a standard import joins the standard group of a grouped block",
       "package f\n\nimport (\n\t\"fmt\"\n\n\t\"github.com/go-pg/pg/v9\"\n)\n\nvar _ = "
       "fmt.Sprint(pg.X, time.Now())\n",
       {{"", "time"}},
       "package f\n\nimport (\n\t\"fmt\"\n\t\"time\"\n\n\t\"github.com/go-pg/pg/v9\"\n)\n\nvar _ = "
       "fmt.Sprint(pg.X, time.Now())\n"},
      {"nothing to add leaves the file as the formatter makes it",
       "package f\n\nimport \"fmt\"\n\nvar _ = fmt.Sprint\n",
       {{"", "fmt"}},
       "package f\n\nimport \"fmt\"\n\nvar _ = fmt.Sprint\n"},
  };
  for (const Case& c : cases) {
    std::string added = AddImports(c.source, c.imports);
    // The text before formatting is printed on failure, to tell an insertion mistake from a
    // formatting one.
    EXPECT_EQ(FinalizeGolangSource(added, "f.go"), c.want) << c.name << "\n" << added;
  }
}

TEST(AddImportsTest, SourceThatDoesNotParseIsReturnedUnchanged) {
  std::string bad = "package f\n\nfunc {\n";
  // Returning the input unchanged leaves the syntax error for the formatter to report.
  EXPECT_EQ(AddImports(bad, {{"", "fmt"}}), bad);
}

}  // namespace
}  // namespace vantor::codegen::golang::format
