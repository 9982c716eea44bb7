// End-to-end tests of `vantor gen openapi`: every description folder we keep gives a document
// that YAML reads and the OpenAPI 2.0 validator accepts, and a document already there is kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using gotool::Capture;
using gotool::HaveTool;
using ::testing::HasSubstr;

// Where a run with code root `code_root` (given with its trailing separator) writes the document.
std::string DocumentPath(const std::string& code_root, const std::string& name) {
  return code_root + name + "/document/openapi/swagger.yaml";
}

// What a run that wrote the document prints: the notice that no formatter handles YAML, then
// the path.
std::string Printed(const std::string& doc) {
  return "没有可用于此文件:" + doc + "的代码格式化工具\n" + doc + "\n";
}

// Runs `gen openapi` on the description folder `folder` (its parent is the description root).
Result GenOpenapi(const fs::path& folder, const std::string& code_root,
                  const std::vector<std::string>& flags = {}) {
  std::vector<std::string> args = {"gen", "openapi", "-e", folder.parent_path().string() + "/",
                                   "-c",  code_root, "-n", folder.filename().string()};
  args.insert(args.end(), flags.begin(), flags.end());
  return RunVantor(args);
}

// "" when the shell command exits 0; otherwise everything it printed and its exit status.
std::string Failure(const std::string& command) {
  std::string out = Capture(command);
  return out.find("\n[exit status ") == std::string::npos ? "" : out;
}

bool HavePythonYaml() {
  return HaveTool("python3") && std::system("python3 -c 'import yaml' 2>/dev/null") == 0;
}

// The validator installed into the build tree by scripts/install-node-oracles.sh.
std::string Validator() { return std::string(VANTOR_NODE_ORACLES) + "/swagger-cli"; }
bool HaveValidator() { return access(Validator().c_str(), X_OK) == 0; }

std::string YamlLoadFails(const std::string& file) {
  return Failure(
      "python3 -c 'import sys,yaml; yaml.safe_load(open(sys.argv[1], encoding=\"utf-8\"))' '" +
      file + "'");
}
std::string ValidatorFails(const std::string& file) {
  return Failure("'" + Validator() + "' validate '" + file + "'");
}

// The bundled example, every fixture's "shop" and whatever folders the OpenAPI fixtures hold
// (but their refused inputs under "errors"), found at run time so new fixtures are covered too.
std::vector<fs::path> DescriptionFolders() {
  const fs::path source = VANTOR_SOURCE_DIR;
  std::set<fs::path> folders = {source / "examples/drumes/shop"};
  for (const auto& e : fs::directory_iterator(source / "tests/fixtures")) {
    if (fs::is_directory(e.path() / "shop")) folders.insert(e.path() / "shop");
  }
  const fs::path openapi = source / "tests/fixtures/openapi";
  if (fs::is_directory(openapi)) {
    for (const auto& e : fs::directory_iterator(openapi)) {
      if (e.is_directory() && e.path().filename() != "errors") folders.insert(e.path());
    }
  }
  return {folders.begin(), folders.end()};
}

fs::path Example() { return fs::path(VANTOR_SOURCE_DIR) / "examples/drumes/shop"; }

TEST(OpenapiTest, EveryDescriptionFolderGivesAValidDocument) {
  const bool yaml = HavePythonYaml(), validator = HaveValidator();
  // The description's own document, and the contract of the Go family's beego service.
  for (const std::vector<std::string>& port : {std::vector<std::string>{}, {"--port", "beego"}})
    for (const fs::path& folder : DescriptionFolders()) {
      SCOPED_TRACE(fs::relative(folder, VANTOR_SOURCE_DIR).string() + " " +
                   ::testing::PrintToString(port));
      ASSERT_TRUE(fs::is_directory(folder));
      TempDir code;
      const std::string root = code.path() + "/";
      const std::string doc = DocumentPath(root, folder.filename().string());
      Result r = GenOpenapi(folder, root, port);
      EXPECT_EQ(r.status, 0) << r.err;
      if (r.status != 0) continue;
      EXPECT_EQ(r.out, Printed(doc));
      // The document is the only file of the run.
      std::vector<std::string> written;
      for (const auto& e : fs::recursive_directory_iterator(code.path())) {
        if (e.is_regular_file() && !InRunRecord(e.path())) written.push_back(e.path().string());
      }
      EXPECT_THAT(written, ::testing::ElementsAre(doc));
      if (yaml) {
        EXPECT_EQ(YamlLoadFails(doc), "");
      }
      if (validator) {
        EXPECT_EQ(ValidatorFails(doc), "");
      }
    }
  if (!yaml) {
    GTEST_SKIP() << "python3 with yaml is not installed (scripts/install-deps.sh --oracles)";
  }
  if (!validator) {
    GTEST_SKIP() << "swagger-cli is not installed (scripts/install-node-oracles.sh)";
  }
}

// The beego contract: every answer the envelope, JSON only; an unknown port is refused.
TEST(OpenapiTest, TheBeegoPortDocumentsTheEnvelopeTheServiceSends) {
  TempDir code;
  const std::string root = code.path() + "/";
  ASSERT_EQ(GenOpenapi(Example(), root, {"--port", "beego"}).status, 0);
  const std::string doc = Slurp(DocumentPath(root, "shop"));
  EXPECT_THAT(doc, ::testing::Not(HasSubstr("application/xml")));
  EXPECT_THAT(doc, ::testing::Not(HasSubstr("\"404\":")));
  EXPECT_THAT(doc, HasSubstr("            required:\n              - code\n              - msg\n"));
  // The create body is the Go input struct: the address's members at the top level.
  EXPECT_THAT(doc, HasSubstr("              province:\n                type: string\n"));

  TempDir other;
  Result bad = GenOpenapi(Example(), other.path() + "/", {"--port", "gin"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.err, HasSubstr("--port 的值 \"gin\" 无效"));
}

TEST(OpenapiTest, AnExistingDocumentIsKept) {
  struct Case {
    const char* name;
    std::string edit;  // the text written over the generated document; "" keeps it
  } cases[] = {{"as generated", ""}, {"edited by hand", "kept: edited by hand\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir code;
    const std::string root = code.path() + "/", doc = DocumentPath(root, "shop");
    ASSERT_EQ(GenOpenapi(Example(), root).status, 0);
    if (!c.edit.empty()) std::ofstream(doc, std::ios::binary | std::ios::trunc) << c.edit;
    const std::string before = Slurp(doc);
    ASSERT_FALSE(before.empty());

    Result again = GenOpenapi(Example(), root);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "\n");
    EXPECT_EQ(Slurp(doc), before);
  }
}

TEST(OpenapiTest, TheVersionFlagDoesNotChangeTheDocument) {
  TempDir plain_code;
  const std::string plain_root = plain_code.path() + "/";
  ASSERT_EQ(GenOpenapi(Example(), plain_root).status, 0);
  const std::string plain = Slurp(DocumentPath(plain_root, "shop"));
  ASSERT_FALSE(plain.empty());
  for (const char* version : {"v2", "v3", "anything"}) {
    SCOPED_TRACE(version);
    TempDir code;
    const std::string root = code.path() + "/";
    Result r = GenOpenapi(Example(), root, {"--ov", version});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Printed(DocumentPath(root, "shop")));
    EXPECT_EQ(Slurp(DocumentPath(root, "shop")), plain);
  }
}

TEST(OpenapiTest, ACodeRootWithoutSeparatorIsJoinedToTheName) {
  TempDir dir;
  const std::string root = dir.path() + "/code";
  Result r = GenOpenapi(Example(), root);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string doc = dir.path() + "/codeshop/document/openapi/swagger.yaml";
  EXPECT_EQ(r.out, Printed(doc));
  EXPECT_TRUE(fs::is_regular_file(doc));
  EXPECT_FALSE(fs::exists(root));
}

// A project without routes (the reader needs the "api/http" folder, so it is there but empty)
// still gives the document's frame: version, info, media types and no paths.
TEST(OpenapiTest, AProjectWithoutRoutesGivesAnEmptyFrame) {
  if (!HavePythonYaml()) {
    GTEST_SKIP() << "python3 with yaml is not installed (scripts/install-deps.sh --oracles)";
  }
  TempDir drumes, code;
  const fs::path folder = fs::path(drumes.path()) / "bare";
  for (const char* sub : {"schemas", "services", "api/http"}) fs::create_directories(folder / sub);
  std::ofstream(folder / "project.yaml") << "version: v1\nkind: Project\nmetadata:\n  name: bare\n";
  const std::string root = code.path() + "/", doc = DocumentPath(root, "bare");
  Result r = GenOpenapi(folder, root);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.out, Printed(doc));

  const std::string check = code.path() + "/check.py";
  std::ofstream(check) << R"(import sys, yaml
d = yaml.safe_load(open(sys.argv[1], encoding="utf-8"))
print(repr(d["swagger"]), isinstance(d["info"], dict))
print(d["consumes"], d["produces"])
print(d["paths"])
)";
  EXPECT_EQ(Capture("python3 '" + check + "' '" + doc + "'"),
            "'2.0' True\n"
            "['application/json', 'application/xml'] ['application/json', 'application/xml']\n"
            "{}\n");
  if (HaveValidator()) {
    EXPECT_EQ(ValidatorFails(doc), "");
  }
}

}  // namespace
}  // namespace vantor::testing
