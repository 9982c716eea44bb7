// Section template overrides, run as a user would: `vantor templates export` a folder, generate
// with `--templates`, edit one template, break one, and `templates check` a folder exported by an
// older vantor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kSource = VANTOR_SOURCE_DIR;

// The beego configuration's XSRF key is random on every run; it is left aside.
std::string WithoutRandomKey(std::string text) {
  const size_t at = text.find("\nxsrfkey = ");
  if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at - 1);
  return text;
}

// Every regular file under `dir` with its text, the run records left aside.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const fs::path rel = fs::relative(e.path(), dir);
    if (e.is_regular_file() && !InRunRecord(rel)) {
      files[rel.string()] = WithoutRandomKey(Slurp(e.path().string()));
    }
  }
  return files;
}

// Every gen sub-command on the bundled example, each family's options as the example script
// runs them; the description file generators (and init) write into the workspace's copy of the
// example's description root.
const std::vector<std::vector<std::string>> kRuns = {
    {"go-project", "--wf", "beego", "--pf", "pg", "--mf", "sarama", "--dw", "k8s"},
    {"domain", "--mn", "address", "--mt", "valueObject"},
    {"domain", "--mn", "order", "--mt", "entity", "--pf", "pg"},
    {"domain", "--mn", "pricing", "--mt", "domainService", "--pf", "pg"},
    {"service", "--sn", "order", "--pn", "order"},
    {"http", "--sfn", "order", "--rn", "order"},
    {"openapi"},
    {"akka-project", "--pn", "order"},
    {"akka-domain", "--mn", "order"},
    {"akka-actor", "--at", "entityBehavior", "--an", "order", "--pn", "order"},
    {"akka-actor", "--at", "serviceBehavior", "--an", "order", "--pn", "order"},
    {"akka-actor", "--at", "shardRepositoryBehavior", "--an", "order", "--pn", "order"},
    {"akka-http", "--rn", "order", "--sfn", "order", "--mn", "order"},
    {"akka-read", "--mn", "order", "--pf", "slick"},
};
// The description file generators, last: what they add to the description folder would change
// what the code generators above read.
const std::vector<std::vector<std::string>> kDescriptionRuns = {
    {"drume-dsl-attribute", "--an", "price", "--afn", "goods", "--ad", "单价", "--atv", "float64"},
    {"drume-dsl-schema", "--sn", "product", "--sd", "商品", "--ars", "price", "--ans", "name"},
    {"drume-dsl-service", "--sn", "product", "--sd", "商品服务", "--mn", "CURD", "--md", "商品"},
    {"drume-dsl-api", "--an", "product", "--sn", "product", "--curd"},
};
// A second Go project on beego's ORM, into a code root of its own.
const std::vector<std::vector<std::string>> kBeegoRuns = {
    {"go-project", "--wf", "beego", "--pf", "beego", "--mf", "sarama", "--dw", "k8s"},
    {"domain", "--mn", "order", "--mt", "entity", "--pf", "beego"},
};

class Workspace {
 public:
  Workspace() {
    fs::create_directories(Drumes());
    fs::copy(kSource + "/examples/drumes/shop", Drumes() + "shop", fs::copy_options::recursive);
  }
  std::string Drumes() const { return tmp_.path() + "/drumes/"; }
  std::string Code(const std::string& root = "code") const {
    return tmp_.path() + "/" + root + "/";
  }

  Result Gen(std::vector<std::string> args, const std::vector<std::string>& extra = {},
             const std::string& code_root = "code") const {
    args.insert(args.begin(), "gen");
    for (const std::string& a : {std::string("-e"), Drumes(), std::string("-c"), Code(code_root),
                                 std::string("-n"), std::string("shop")}) {
      args.push_back(a);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return RunVantor(args);
  }

  // Runs every command of the example and returns what the folders hold.
  std::map<std::string, std::string> GenerateAll(const std::vector<std::string>& extra = {}) const {
    for (const auto& run : kRuns) {
      Result r = Gen(run, extra);
      EXPECT_EQ(r.status, 0) << run[0] << ": " << r.err;
    }
    for (const auto& run : kBeegoRuns) {
      Result r = Gen(run, extra, "beego");
      EXPECT_EQ(r.status, 0) << run[0] << ": " << r.err;
    }
    for (const auto& run : kDescriptionRuns) {
      Result r = Gen(run, extra);
      EXPECT_EQ(r.status, 0) << run[0] << ": " << r.err;
    }
    std::vector<std::string> init = {"init", "starter", "-e", Drumes()};
    init.insert(init.end(), extra.begin(), extra.end());
    Result r = RunVantor(init);
    EXPECT_EQ(r.status, 0) << "init: " << r.err;
    std::map<std::string, std::string> all;
    for (const char* root : {"code", "beego", "drumes"}) {
      for (auto& [path, text] : Files(tmp_.path() + "/" + root)) all[root + ("/" + path)] = text;
    }
    return all;
  }

 private:
  TempDir tmp_;
};

std::string Export(const std::string& dir) {
  Result r = RunVantor({"templates", "export", dir});
  EXPECT_EQ(r.status, 0) << r.err;
  return dir;
}

// The exported set is the built-ins: generating with it writes every file byte for byte as
// without it, in every family.
TEST(TemplatesTest, ExportedSetGeneratesWhatTheBuiltInsDo) {
  TempDir templates;
  Export(templates.path());
  EXPECT_TRUE(fs::is_regular_file(templates.path() + "/vantor-templates.json"));
  Workspace plain, exported;
  const auto want = plain.GenerateAll();
  EXPECT_FALSE(want.empty());
  const auto got = exported.GenerateAll({"--templates", templates.path()});
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [path, text] : want) {
    auto it = got.find(path);
    ASSERT_NE(it, got.end()) << path;
    EXPECT_TRUE(it->second == text) << path;
  }
}

// A licence line in the Go source header reaches every Go file made with a header and nothing
// else (the support library is carried as it is); the folder may also come from the environment.
TEST(TemplatesTest, OverrideChangesExactlyItsSection) {
  TempDir templates;
  Export(templates.path());
  const fs::path header = templates.path() + "/go/source-header.tmpl";
  Write(header, "// Licensed under the Apache License 2.0.\n" + Slurp(header.string()));
  // A file naming no built-in is used by nothing, and the run says so.
  const std::string misspelt = templates.path() + "/go/source-heading.tmpl";
  Write(misspelt, "// never rendered\n");
  Workspace plain, licensed;
  const std::vector<std::string> run = kRuns[0];
  ASSERT_EQ(plain.Gen(run).status, 0);
  setenv("VANTOR_TEMPLATES", templates.path().c_str(), 1);
  Result r = licensed.Gen(run);
  unsetenv("VANTOR_TEMPLATES");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("未使用的模板：" + misspelt), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("source-header.tmpl"), std::string::npos) << r.err;
  const auto before = Files(plain.Code()), after = Files(licensed.Code());
  ASSERT_EQ(before.size(), after.size());
  bool any = false;
  for (const auto& [path, text] : before) {
    const bool headed =
        fs::path(path).extension() == ".go" && path.rfind("shop/third_party/", 0) != 0;
    any = any || headed;
    EXPECT_TRUE(after.at(path) ==
                (headed ? "// Licensed under the Apache License 2.0.\n\n" + text : text))
        << path;
  }
  EXPECT_TRUE(any);
}

// A broken template is the user's error: it names the file, the line and column and what is
// wrong, and nothing is written.
TEST(TemplatesTest, BrokenOverrideNamesFileLineAndColumn) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"syntax", "package {{.Pkg}}\n{{ if .Imports }}\n", "line 3 column 1: unexpected EOF"},
      {"unknown field", "package {{.Pkg}}\n\n// {{ .Package }}\n",
       "line 3 column 7: no field Package"},
      {"range over a non-list", "package {{.Pkg}}\n  {{range .Pkg}}{{end}}\n",
       "line 2 column 3: range cannot iterate over text"},
      {"unknown function", "package {{ upper .Pkg }}\n", "line 1 column 12: function upper"},
  };
  for (const Case& c : cases) {
    TempDir templates;
    const std::string file = templates.path() + "/go/source-header.tmpl";
    Write(file, c.text);
    Workspace w;
    Result r = w.Gen(kRuns[0], {"--templates", templates.path()});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_THAT(r.err, HasSubstr("template \"" + file + "\" " + c.message)) << c.what;
    EXPECT_TRUE(Files(w.Code()).empty()) << c.what;
  }
}

// A folder exported by an older vantor: check lists the overrides whose built-in moved on, with
// the built-in's change; a folder exported by this one is up to date.
TEST(TemplatesTest, CheckFindsBuiltInsChangedSinceExport) {
  TempDir templates;
  Export(templates.path());
  Result fresh = RunVantor({"templates", "check", templates.path()});
  EXPECT_EQ(fresh.status, 0) << fresh.out << fresh.err;

  // What an older release would have exported: another header text, under another id.
  Write(templates.path() + "/.base/go/source-header.tmpl", "\npackage {{.Pkg}}\n");
  const fs::path stamp = templates.path() + "/vantor-templates.json";
  std::string text = Slurp(stamp.string());
  const std::string key = "\"go/source-header\": {\n      \"hash\": \"";
  const size_t at = text.find(key);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at + key.size(), 40, std::string(40, '0'));
  Write(stamp, text);

  Result stale = RunVantor({"templates", "check", templates.path()});
  EXPECT_EQ(stale.status, 1) << stale.err;
  EXPECT_THAT(stale.out, StartsWith("go/source-header: the built-in changed since export\n"));
  EXPECT_THAT(stale.out, HasSubstr("--- a/go/source-header.tmpl"));
  EXPECT_THAT(stale.out, HasSubstr("+{{if .Imports}}"));
  // Only an override present in the folder counts.
  fs::remove(templates.path() + "/go/source-header.tmpl");
  EXPECT_EQ(RunVantor({"templates", "check", templates.path()}).status, 0);
}

// list names every template once with a description; show gives each one's text and fields,
// each field with what it holds.
TEST(TemplatesTest, ListAndShowEveryTemplate) {
  Result list = RunVantor({"templates", "list"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::istringstream lines(list.out);
  std::string line;
  std::vector<std::string> names;
  while (std::getline(lines, line)) {
    const size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    names.push_back(line.substr(0, space));
  }
  for (const char* family : {"go/", "scala/", "openapi/", "descriptions/"}) {
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return n.rfind(family, 0) == 0;
    })) << family;
  }
  for (const std::string& name : names) {
    Result show = RunVantor({"templates", "show", name});
    EXPECT_EQ(show.status, 0) << name << show.err;
    EXPECT_THAT(show.out, StartsWith("# " + name + ": ")) << name;
    // Each field line: the path, its kind and what it holds.
    std::istringstream shown(show.out);
    while (std::getline(shown, line)) {
      if (line.rfind("#   .", 0) != 0) continue;
      const size_t kind = line.find("  ", 5);
      ASSERT_NE(kind, std::string::npos) << name << ": " << line;
      const size_t note = line.find("  ", kind + 2);
      ASSERT_NE(note, std::string::npos) << name << ": " << line;
      const std::string k = line.substr(kind + 2, note - kind - 2);
      EXPECT_TRUE(k == "list" || k == "record" || k == "value") << name << ": " << line;
      EXPECT_GT(line.size(), note + 2) << name << ": " << line;
    }
  }
  Result header = RunVantor({"templates", "show", "go/source-header"});
  EXPECT_THAT(header.out, HasSubstr("\n#   .Imports[].Code  value  the import as Go writes it"));
  EXPECT_EQ(RunVantor({"templates", "show", "go/../../etc"}).status, 1);
}

}  // namespace
}  // namespace vantor::testing
