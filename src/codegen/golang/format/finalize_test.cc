/*
 * Checks the finalizer end to end with table-driven gtest cases. Each import case feeds a whole Go
 * file to FinalizeGolangSource and compares the full output text, so import pruning, sorting,
 * grouping and layout are checked together. Further tests do four things: finalise an output a
 * second time to prove it no longer changes, check the text of the Error thrown on a syntax error,
 * require a throw for malformed sources, and pin AssumedPackageName and IsStandardImport on sample
 * import paths. The path argument is fixed per test and only shows up in error messages.
 */
#include "codegen/golang/format/finalize.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "codegen/golang/format/imports.h"

namespace vantor::codegen::golang::format {
namespace {

// One row of the import table. `name` is streamed into the failure message so that a mismatch
// points at its row, and `input` and `expected` are complete Go files.
struct ImportCase {
  const char* name;
  const char* input;
  const char* expected;
};

TEST(FinalizeGolangSource, PrunesSortsAndGroupsImports) {
  // Each expected text is traced by hand. In the first row os is never referenced and is dropped,
  // and fmt moves ahead of github.com/x/y with a blank line between the groups. In the alias row
  // str is unused under its alias, so only pgorm is left and the parentheses go with the lone
  // spec.
  const ImportCase cases[] = {
      {"unused dropped, std first",
       "package p\nimport (\n\"os\"\n\"github.com/x/y\"\n\"fmt\"\n)\nvar _ = fmt.Sprint(y.Z)\n",
       "package p\n\nimport (\n\t\"fmt\"\n\n\t\"github.com/x/y\"\n)\n\nvar _ = fmt.Sprint(y.Z)\n"},
      {"alias used under its alias stays, unused alias goes",
       "package p\n\nimport (\n\tpgorm \"github.com/go-pg/pg/v10/orm\"\n\tstr \"strings\"\n)\n\n"
       "var q *pgorm.Query\n",
       "package p\n\nimport pgorm \"github.com/go-pg/pg/v10/orm\"\n\nvar q *pgorm.Query\n"},
      {"blank and dot imports count as used",
       "package p\n\nimport (\n\t. \"github.com/onsi/gomega\"\n\t_ "
       "\"github.com/go-sql-driver/mysql\"\n)\n",
       "package p\n\nimport (\n\t_ \"github.com/go-sql-driver/mysql\"\n\t. "
       "\"github.com/onsi/gomega\"\n)\n"},
      {"the cgo import stays", "package p\n\n// #include <stdio.h>\nimport \"C\"\n",
       "package p\n\n// #include <stdio.h>\nimport \"C\"\n"},
      {"assumed package names",
       "package p\n\nimport (\n\t\"github.com/go-pg/pg/v10\"\n\t\"gopkg.in/yaml.v2\"\n"
       "\t\"github.com/mattn/go-sqlite3\"\n)\n\nvar _ = pg.Connect\nvar _ = yaml.Marshal\n"
       "var _ = sqlite3.Version\n",
       "package p\n\nimport (\n\t\"github.com/go-pg/pg/v10\"\n\t\"github.com/mattn/go-sqlite3\"\n"
       "\t\"gopkg.in/yaml.v2\"\n)\n\nvar _ = pg.Connect\nvar _ = yaml.Marshal\nvar _ = "
       "sqlite3.Version\n"},
      {"a single import stays on the import line",
       "package p\nimport \"fmt\"\n\nfunc F() { fmt.Println() }\n",
       "package p\n\nimport \"fmt\"\n\nfunc F() { fmt.Println() }\n"},
      {"all imports unused: declaration removed",
       "package p\n\nimport (\n\t\"fmt\"\n\t\"os\"\n)\n\nfunc F() {}\n",
       "package p\n\nfunc F() {}\n"},
      {"duplicates collapse, comments travel with their import",
       "package p\n\nimport (\n\t\"strings\" // text\n\t// formatting\n\t\"fmt\"\n\t\"fmt\"\n)\n\n"
       "var _ = fmt.Sprint(strings.ToUpper(\"\"))\n",
       "package p\n\nimport (\n\t// formatting\n\t\"fmt\"\n\t\"strings\" // text\n)\n\n"
       "var _ = fmt.Sprint(strings.ToUpper(\"\"))\n"},
      {"blank-line separated blocks are sorted separately",
       "package p\n\nimport (\n\t\"os\"\n\t\"io\"\n\n\t\"fmt\"\n\t\"bytes\"\n)\n\n"
       "var _, _, _, _ = os.Args, io.EOF, fmt.Sprint, bytes.MinRead\n",
       "package p\n\nimport (\n\t\"io\"\n\t\"os\"\n\n\t\"bytes\"\n\t\"fmt\"\n)\n\n"
       "var _, _, _, _ = os.Args, io.EOF, fmt.Sprint, bytes.MinRead\n"},
  };
  // EXPECT_EQ does not abort the loop, so every failing row is reported, each tagged with its
  // name.
  for (const ImportCase& c : cases) {
    EXPECT_EQ(FinalizeGolangSource(c.input, "x.go"), c.expected) << c.name;
  }
}

TEST(FinalizeGolangSource, OutputIsStable) {
  // Stability is checked from outside: finalising the output again must return it unchanged, which
  // holds only if the pass loop inside FinalizeGolangSource reached a fixed point for these
  // comment shapes.
  const char* inputs[] = {
      // Indented above a declaration: a doc comment only once it reaches the first column.
      "package p\n\n  //F does:\n  //   one\nfunc F() {}\n",
      // Build constraint inside a doc comment.
      "package p\n\n// F does.\n//go:build linux\nfunc F() {}\n",
      // Form feed inside a comment.
      "package p\n\n// a\fb\n\nfunc F() {}\n",
  };
  for (const char* input : inputs) {
    std::string once = FinalizeGolangSource(input, "x.go");
    EXPECT_EQ(FinalizeGolangSource(once, "x.go"), once) << input;
  }
}

TEST(FinalizeGolangSource, SyntaxErrorListsPositionsThenContent) {
  const std::string content = "package p\n\nfunc F() {\n\tx := \n}\n";
  try {
    FinalizeGolangSource(content, "pkg/domain/user.go");
    FAIL() << "expected a syntax error";
  } catch (const Error& e) {
    std::string msg = e.what();
    // rfind with start position 0 can only match at the beginning, so this is a starts-with check.
    EXPECT_EQ(msg.rfind("pkg/domain/user.go:5:1: ", 0), 0u) << msg;
    const std::string tail = "\n========\nContent:\n" + content;
    ASSERT_GE(msg.size(), tail.size());
    EXPECT_EQ(msg.substr(msg.size() - tail.size()), tail);
    // With a single error, the first newline must be the one that opens the separator tail; a
    // second error line would put a newline earlier.
    EXPECT_EQ(msg.find('\n'), msg.size() - tail.size()) << "one line per error";
  }
}

TEST(FinalizeGolangSource, RejectsMalformedInput) {
  const char* inputs[] = {
      "",                                     // no package clause
      "package p\nfunc F() {",                // unterminated block
      "package p\nvar s = \"abc\n",           // unterminated string
      "package p\nimport \"fmt\"\nimport (",  // unterminated import block
      "package p\nfunc F() { a, b }\n",       // expression list as statement
  };
  // EXPECT_THROW names vantor::Error, so a different exception type, or no throw at all, fails the
  // row.
  for (const char* input : inputs) {
    EXPECT_THROW(FinalizeGolangSource(input, "x.go"), Error) << input;
  }
}

TEST(AssumedPackageName, FollowsGoToolingConventions) {
  // The table pins these conventions. The last path element is taken; a major-version element like
  // v10 yields the element before it; a .v2 suffix and a go- prefix are dropped; and a remaining
  // hyphen cuts the name, as my-lib gives my. A lone v2 has nothing before it and stays.
  const std::pair<const char*, const char*> cases[] = {
      {"fmt", "fmt"},
      {"net/http", "http"},
      {"github.com/go-pg/pg/v10", "pg"},
      {"github.com/go-pg/pg/v10/orm", "orm"},
      {"gopkg.in/yaml.v2", "yaml"},
      {"github.com/mattn/go-sqlite3", "sqlite3"},
      {"github.com/go-sql-driver/mysql", "mysql"},
      {"example.com/my-lib", "my"},
      {"v2", "v2"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(AssumedPackageName(path), name) << path;
  // Among these samples only net/http counts as standard; both hosted paths do not.
  EXPECT_TRUE(IsStandardImport("net/http"));
  EXPECT_FALSE(IsStandardImport("github.com/x/y"));
  EXPECT_FALSE(IsStandardImport("gopkg.in/yaml.v2"));
}

}  // namespace
}  // namespace vantor::codegen::golang::format
