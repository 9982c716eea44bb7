// Compares the formatter with the gofmt on PATH. The fixtures under tests/fixtures/gofmt, each
// as written and with every line's leading white space removed, must come out exactly as gofmt
// prints them, and formatting the result again must change nothing; so must one small source
// per layout rule. Sources at the edge of the grammar must be accepted exactly when gofmt
// accepts them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "codegen/golang/format/finalize.h"

namespace vantor::codegen::golang::format {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string FindGofmt() {
  if (const char* path = std::getenv("PATH")) {
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      fs::path candidate = fs::path(dir) / "gofmt";
      if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "";
}

struct GofmtRun {
  bool ok = false;
  std::string out;  // the formatted source, or the error messages
};

// Runs gofmt on `source`, written through a temporary file.
GofmtRun RunGofmt(const std::string& gofmt, const std::string& source) {
  GofmtRun run;
  char name[] = "/tmp/vantor_gofmt_XXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  if (fd < 0) return run;
  EXPECT_EQ(write(fd, source.data(), source.size()), static_cast<ssize_t>(source.size()));
  close(fd);
  std::string cmd = gofmt + " " + name + " 2>&1";
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    run.ok = pclose(pipe) == 0;
  }
  unlink(name);
  return run;
}

// gofmt's output for `source`, which it must accept.
std::string Gofmt(const std::string& gofmt, const std::string& source) {
  GofmtRun run = RunGofmt(gofmt, source);
  EXPECT_TRUE(run.ok) << "gofmt failed: " << run.out;
  return run.out;
}

std::string StripLeadingSpace(const std::string& source) {
  std::string out;
  bool at_line_start = true;
  for (char c : source) {
    if (at_line_start && (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f')) continue;
    at_line_start = c == '\n';
    out += c;
  }
  return out;
}

std::vector<fs::path> Fixtures() {
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(VANTOR_SOURCE_DIR) / "tests/fixtures/gofmt")) {
    if (entry.path().extension() == ".go") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class GofmtOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    gofmt_ = FindGofmt();
    ASSERT_FALSE(gofmt_.empty()) << "gofmt not found on PATH; install Go to run these tests";
  }
  std::string gofmt_;
};

TEST_F(GofmtOracle, FixturesComeOutAsGofmtPrintsThem) {
  std::vector<fs::path> files = Fixtures();
  ASSERT_GE(files.size(), 3u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::string source = ReadFile(file);
    std::string expected = Gofmt(gofmt_, source);
    std::string got = FormatGolangSource(source, file.string());
    EXPECT_EQ(got, expected);
    // The fixtures import only what they use, so finalisation changes nothing more.
    EXPECT_EQ(FinalizeGolangSource(source, file.string()), expected);
    EXPECT_EQ(FormatGolangSource(got, file.string()), got) << "not idempotent";
  }
}

TEST_F(GofmtOracle, FixturesWithoutIndentationComeOutAsGofmtPrintsThem) {
  for (const fs::path& file : Fixtures()) {
    SCOPED_TRACE(file.filename().string());
    std::string stripped = StripLeadingSpace(ReadFile(file));
    EXPECT_EQ(FormatGolangSource(stripped, file.string()), Gofmt(gofmt_, stripped));
  }
}

// One small file per layout rule; each must print exactly as gofmt prints it. The comment above
// a row names the code of its rule, whose comment names the row in turn.
struct LayoutCase {
  const char* rule;
  const char* source;
};

const LayoutCase kLayoutCases[] = {
    // Coded in Cutoff and BinaryExprLayout, printer_nodes.cc.
    {"binary spacing follows precedence",
     "package p\nvar a, b, c, d, e int\nvar x = a * b + c\nvar y = a+b*c-d/e\nvar z = (a + b) * c\n"
     "var w = f(a * b, c + d)\nvar v = s[i + 1]\nvar u = a << 2 | b\nvar t = -a * ^b\n"
     "var q = a == b && c != d || e < 1\n"},
    // Coded in FieldListLayout, printer_nodes.cc; cells aligned by tabwriter.cc.
    {"struct fields, tags and comments align in columns",
     "package p\ntype T struct {\nA int `json:\"a\"` // a\nLongName string // long\n\n"
     "Other []byte\nX, Y float64 `xy:\"\"`\nEmbedded\n*Ptr\n}\n"},
    // Coded in ExprList (kSmallEntrySize, kRatioLimit), printer_nodes.cc.
    {"key-value columns in multi-line composite literals",
     "package p\nvar m = map[string]int{\n\"a\": 1,\n\"bbbbbb\": 2,\n"
     "\"a-much-much-longer-key-that-breaks-the-column-of-values-here\": 3,\n\"c\": 4,\n}\n"},
    // Coded at the end of ExprList, printer_nodes.cc.
    {"closing brace on its own line gets a trailing comma",
     "package p\nvar s = []int{1, 2,\n3}\nvar t = []string{\n\"x\"}\nvar u = f(1,\n2)\n"},
    // Coded in GenDeclLayout and ValueSpecLayout, printer_nodes.cc.
    {"const and var blocks align names, types, values and comments",
     "package p\nconst (\nA = iota // first\nBB // second\nCCC int = 7\n)\nvar (\nx int\n"
     "yy = \"s\" // c\nzzz, w float64 = 1, 2\n)\n"},
    // Coded in Linebreak, StmtList and DeclList, printer_nodes.cc.
    {"blank lines collapse and vanish at block edges",
     "package p\n\n\n\nfunc f() {\n\n\nx := 1\n\n\n\ny := 2\n_ = x + y\n\n}\n\n\n"
     "func g() {}\n"},
    // Coded in IntersperseComments and WriteCommentPrefix, printer.cc.
    {"comments keep their places",
     "package p\n// Doc.\nfunc f(a int /* a */, b int) { // trailing\n"
     "// leading\nx := []int{\n1, // one\n2,\n// before close\n}\n_ = x /* after */\n}\n"},
    // Coded in FuncBody and BodySize, printer_nodes.cc.
    {"short function bodies stay on one line",
     "package p\nfunc f() int { return 1 }\nvar g = func(x int) int { return x * 2 }\n"
     "func h() { a(); b() }\nfunc (r *R) Name() string { return r.name }\n"},
    // Coded in SelectorExprLayout, printer_nodes.cc.
    {"method chains broken before a selector are indented",
     "package p\nvar q = db.Model(x).\nWhere(\"id = ?\", 1).\nOrder(\"name\").\nSelect()\n"},
    // Coded in the labeled statement case of Printer::Stmt, printer_nodes.cc.
    {"labels are outdented",
     "package p\nfunc f() {\nouter:\nfor {\nfor {\nbreak outer\n}\n}\ngoto end\nend:\n}\n"},
    // Coded in NormalizedNumber, printer_nodes.cc.
    {"number literals are normalised",
     "package p\nconst (\na = 0X1F\nb = 1E5\nc = 0B101\nd = 0O17\ne = 0x1P-2\nf = 0_1i\n)\n"},
    // Coded in the slice case of Printer::Expr1, printer_nodes.cc.
    {"slice expressions with binaries get blanks around colons",
     "package p\nvar a = s[i+1 : j]\nvar b = s[:n-1]\nvar c = s[lo:hi:max]\nvar d = f(s[i+1 : "
     "j])\n"},
    // Coded in Parameters, printer_nodes.cc.
    {"parameter lists broken across lines",
     "package p\nfunc f(\na int,\nb string) (int,\nerror) {\nreturn 0, nil\n}\n"},
    // Coded in Parameters and CombinesWithName, printer_nodes.cc; ExtractName, parser.cc.
    {"generic declarations",
     "package p\ntype S[T any, U comparable] struct{ t T; u U }\ntype P[T *C,] struct{}\n"
     "func F[T ~int | ~string](x T) T { return x }\nvar v = F[int](1)\n"
     "type I interface {\n~int | ~int64\nM() T\n}\n"},
    // Coded in StripParens and ControlClause, printer_nodes.cc.
    {"redundant parentheses in control clauses go",
     "package p\nfunc f() {\nif (x) {\n}\nfor (i < n) {\n}\nswitch (v) {\n}\n"
     "if (T{}) == x {\n}\n}\n"},
    // Coded in FormatDocComment, doc_comment.cc, called by IntersperseComments, printer.cc.
    {"doc comments are rewritten",
     "package p\n\n// F does things:\n//   code here\n// Items:\n//   - one\n//   - two\nfunc F() "
     "{}\n"},
    // Coded in FixGoBuildLines, printer.cc; CanonicalBuildLines, build_constraint.cc.
    {"build constraints gain a canonical //go:build line",
     "// Copyright x\n\n// +build linux,amd64 darwin\n// +build !windows\n\npackage p\n"},
    // Coded in FixGoBuildLines, printer.cc; CanonicalBuildLines, build_constraint.cc.
    {"// +build lines are recomputed from //go:build",
     "//go:build (linux && amd64) || !(darwin || windows)\n// +build old\n\npackage p\n"},
    // Coded in FormatDocComment, doc_comment.cc; FixGoBuildLines, printer.cc.
    {"constraint lines in a doc comment leave the directive separator behind",
     "// Package a.\n// +build nospace\n//go:build ok\npackage a\n"},
    // Coded in RewriteImports, imports.cc.
    {"comments around the imports stay while the imports are sorted",
     "package p\n\nimport (\n\t// leading\n\n\t\"os\"\n\t/* doc */ \"fmt\" // line\n\t// "
     "trailing\n)\n"},
    // Coded in PullUpImportBlockEnds, finalize.cc; WriteCommentPrefix, printer.cc.
    {"a trailing comment in the first column stays indented inside the import block",
     "package p\nimport (\n\"os\"\n\"fmt\"\n// \"example.com/x\"\n)\nvar _ = "
     "fmt.Sprint(os.Args)\n"},
    // Coded in PullUpImportBlockEnds, finalize.cc.
    {"blank lines and comments before an import block's end are pulled up",
     "package p\nimport (\n\t\"os\"\n\n\n// one\n\n// two\n\n)\nvar _ = os.Args\n"},
    // Coded in RewriteImports, imports.cc.
    {"import blocks are sorted by blank-line separated runs",
     "package p\nimport (\n\"os\"\n\"fmt\"\n\n\"io\"\n\"bytes\"\n)\n"},
    // Coded in RewriteImports, imports.cc.
    {"duplicate imports collapse into one that keeps its parentheses",
     "package p\nimport (\n\"fmt\"\n\"fmt\")\n"},
};

TEST_F(GofmtOracle, LayoutRulesMatchGofmt) {
  for (const LayoutCase& c : kLayoutCases) {
    EXPECT_EQ(FormatGolangSource(c.source, "rule.go"), Gofmt(gofmt_, c.source)) << c.rule;
  }
}

// Sources at the edge of what the parser takes: the formatter must accept exactly what gofmt
// accepts (and then print what it prints), leaving the rest to the type checker.
const char* const kEdgeSources[] = {
    // Accepted.
    "package p\nconst x int\nconst (\na int\nb\nc = 1\n)\n",
    "package p\nfunc f(x any) {\nswitch x.(type) {\ncase 1 + 2, []int:\n}\n}\n",
    "package p\nimport \"\"\nimport _ ``\n",
    "package p\nfunc f(a int, b ...int) {}\nvar g func(...int)\n",
    "package p\nfunc f() {\na.b := 1\n_ = []int\n}\n",
    // Rejected.
    "package p\nfunc f(a ...int, b int) {}\n",
    "package p\nvar f func(a, b ...int)\n",
    "package p\nfunc f() (...int)\n",
    "package p\ntype T[P ...int] struct{}\n",
    "package p\ntype I interface{ M(a ...int, b int) }\n",
    "package p\nfunc f() {\ngoto\n}\n",
    "package p\nvar x\n",
    "package p\ntype T struct{ (U) }\n",
    "package p\nimport 1\n",
};

TEST_F(GofmtOracle, AcceptsWhatGofmtAccepts) {
  for (const char* source : kEdgeSources) {
    GofmtRun want = RunGofmt(gofmt_, source);
    std::optional<std::string> got;
    std::string error;
    try {
      got = FormatGolangSource(source, "edge.go");
    } catch (const Error& e) {
      error = e.what();
    }
    if (want.ok) {
      EXPECT_EQ(got, want.out) << source << error;
    } else {
      EXPECT_FALSE(got.has_value()) << "gofmt rejects what the formatter takes:\n"
                                    << source << want.out;
    }
  }
}

}  // namespace
}  // namespace vantor::codegen::golang::format
