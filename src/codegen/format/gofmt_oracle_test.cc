// Compares the formatter with gofmt on the fixtures under tests/fixtures/gofmt: each file as
// written and with every line's leading white space removed must come out exactly as gofmt
// prints it, and formatting the result again must change nothing.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "codegen/format/finalize.h"

namespace vantor::codegen::format {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings and bytes exactly as stored, so the formatter and gofmt see the
// same input.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Searches PATH entries in order for an executable gofmt and skips empty entries. It then tries
// one fixed location, and returns an empty string if neither is found, which SetUp turns into a
// failure.
std::string FindGofmt() {
  if (const char* path = std::getenv("PATH")) {
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      fs::path candidate = fs::path(dir) / "gofmt";
      if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  if (access("/usr/lib/go-1.19/bin/gofmt", X_OK) == 0) return "/usr/lib/go-1.19/bin/gofmt";
  return "";
}

// gofmt's output for `source`, written through a temporary file.
std::string Gofmt(const std::string& gofmt, const std::string& source) {
  // mkstemp rewrites the trailing XXXXXX in place, so the array must be writable and end with
  // exactly those six characters.
  char name[] = "/tmp/vantor_gofmt_XXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  if (fd < 0) return "";
  EXPECT_EQ(write(fd, source.data(), source.size()), static_cast<ssize_t>(source.size()));
  close(fd);
  // Stderr is merged into the result, so a gofmt error message becomes the expected text and fails
  // the comparison. A nonzero exit also fails the pclose check.
  std::string cmd = gofmt + " " + name + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    EXPECT_EQ(pclose(pipe), 0) << "gofmt failed: " << out;
  }
  // Runs whether or not popen succeeded, so no temporary file is left behind.
  unlink(name);
  return out;
}

// Drops spaces, tabs, CR, VT and FF at the start of each line but keeps blank lines. For example,
// "\t\tx\n  \n" becomes "x\n\n".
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

// Sorting gives a stable run and report order whatever order the directory yields; only .go files
// count.
std::vector<fs::path> Fixtures() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(VANTOR_SOURCE_DIR) / "tests/fixtures/gofmt")) {
    if (entry.path().extension() == ".go") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class GofmtOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    gofmt_ = FindGofmt();
    ASSERT_FALSE(gofmt_.empty()) << "gofmt not found on PATH nor at /usr/lib/go-1.19/bin/gofmt; "
                                    "install golang-go to run these tests";
  }
  std::string gofmt_;
};

TEST_F(GofmtOracle, FixturesComeOutAsGofmtPrintsThem) {
  std::vector<fs::path> files = Fixtures();
  // Requiring at least three fixtures makes an empty or misplaced folder fail instead of passing
  // vacuously.
  ASSERT_GE(files.size(), 3u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::string source = ReadFile(file);
    std::string expected = Gofmt(gofmt_, source);
    std::string got = FormatGolangSource(source, file.string());
    EXPECT_EQ(got, expected);
    // The fixtures import only what they use, so finalisation changes nothing more.
    EXPECT_EQ(FinalizeGolangSource(source, file.string()), expected);
    // A second pass over gofmt-equal output must reproduce it byte for byte.
    EXPECT_EQ(FormatGolangSource(got, file.string()), got) << "not idempotent";
  }
}

TEST_F(GofmtOracle, FixturesWithoutIndentationComeOutAsGofmtPrintsThem) {
  for (const fs::path& file : Fixtures()) {
    SCOPED_TRACE(file.filename().string());
    // The expectation is gofmt's output for the same stripped text, so the formatter must rebuild
    // every indent itself.
    std::string stripped = StripLeadingSpace(ReadFile(file));
    EXPECT_EQ(FormatGolangSource(stripped, file.string()), Gofmt(gofmt_, stripped));
  }
}

}  // namespace
}  // namespace vantor::codegen::format
