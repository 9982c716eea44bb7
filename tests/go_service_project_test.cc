// End-to-end tests of `vantor gen go-project` and the Go family's sub-commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"
#include "text_match.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using gotool::Capture;
using gotool::GoBuild;
using gotool::HaveTool;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// Environment of the binaries a test starts: every setting unset (so the documented defaults
// apply) unless the test sets it; restored afterwards.
class ScopedEnv {
 public:
  // Saves and unsets every setting a test may read, so each test starts from the defaults whatever
  // the shell exported.
  ScopedEnv() {
    for (const char* name : {"VANTOR_GO_SUPPORT_LIBRARY", "VANTOR_GO_PROXY",
                             "VANTOR_IMAGE_REGISTRY", "VANTOR_K8S_NODES", "VANTOR_XSRF_KEY"}) {
      Save(name);
      unsetenv(name);
    }
  }
  // A copy would restore the same variables a second time from its own stale record.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  // Restores every name that was saved, both the five from the constructor and any added by Set:
  // it sets a name that had a value and unsets one that had none.
  ~ScopedEnv() {
    for (const auto& [name, old] : saved_) {
      if (old.first) {
        setenv(name.c_str(), old.second.c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  // Saving before setting keeps the value from before the test, not an intermediate one; returning
  // *this lets calls chain.
  ScopedEnv& Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
    return *this;
  }

 private:
  // Only the first save of a name counts. A Set after the constructor's unset would otherwise
  // record "unset" and lose the value from outside the test.
  void Save(const std::string& name) {
    if (saved_.count(name)) return;
    const char* v = getenv(name.c_str());
    saved_[name] = {v != nullptr, v ? v : ""};
  }
  // The bool separates a variable that was unset from one that was set to an empty string.
  std::map<std::string, std::pair<bool, std::string>> saved_;
};

// A description folder with only a project file (and the folders every folder must have).
void WriteProject(const std::string& drumes, const std::string& name, const std::string& metadata) {
  // The metadata text is appended under "metadata:" as given, so callers supply its two-space
  // indentation.
  fs::path dir = fs::path(drumes) / name;
  for (const char* sub : {"schemas", "services", "api/http"}) fs::create_directories(dir / sub);
  std::ofstream(dir / "project.yaml") << "version: v1\nkind: Project\nmetadata:\n" << metadata;
}

// A description root with two projects: "shop" (repository example/shop, no contact) and
// "acme" (with a contact); each test writes into its own code root.
class GoProjectTest : public ::testing::Test {
 protected:
  // Two projects share one description root. shop has no contact, while acme has one, which the
  // Dockerfile tests use to check the MAINTAINER line.
  void SetUp() override {
    WriteProject(drumes_.path(), "shop", "  name: shop\n  repository: example/shop\n");
    WriteProject(drumes_.path(), "acme",
                 "  name: acme\n  repository: github.com/acme/acme\n  contact:\n"
                 "    name: 王小明\n    email: xiaoming.wang@example.com\n");
  }

  // Same command line as in the other files, but the project name is chosen per call so that shop
  // and acme can be generated into the same code root.
  Result Gen(const std::string& name, const std::vector<std::string>& flags,
             const std::string& command = "go-project") {
    std::vector<std::string> args = {
        "gen", command, "-e", drumes_.path() + "/", "-c", code_.path() + "/", "-n", name};
    args.insert(args.end(), flags.begin(), flags.end());
    return RunVantor(args);
  }
  std::string Out(const std::string& name) const { return code_.path() + "/" + name; }
  std::string Read(const std::string& name, const std::string& rel) const {
    return Slurp(Out(name) + "/" + rel);
  }

  // Separate folders for descriptions and output, so nothing the generator writes can land among
  // the inputs.
  TempDir drumes_;
  TempDir code_;
};

// The skeleton's files by number; each option combination writes a subset.
const std::map<int, std::string> kFiles = {
    {1, "README.md"},
    {2, ".gitignore"},
    {3, "main.go"},
    {4, "Dockerfile"},
    {5, "pkg/constant/common.go"},
    {6, "pkg/log/logger.go"},
    {7, "conf/app.conf"},
    {8, "pkg/port/beego/beego.go"},
    {9, "pkg/constant/kafka.go"},
    {10, "pkg/application/factory/message.go"},
    {11, "pkg/port/sarama/sarama.go"},
    {12, "pkg/constant/mysql.go"},
    {13, "pkg/application/factory/repository.go"},
    {14, "pkg/application/factory/domain_service.go"},
    {15, "pkg/infrastructure/beego/init.go"},
    {16, "pkg/application/factory/transaction.go"},
    {17, "pkg/infrastructure/pg/init.go"},
    {18, "pkg/application/factory/transaction.go"},
    {19, "pkg/constant/postgresql.go"},
    {20, "deploy/k8s/dev/shop.yaml"},
    {21, "deploy/k8s/dev/install.sh"},
};

// Folder inside a generated project that holds the copied support library; go.mod's replace
// directive points at "./" plus this.
const char kLibraryFolder[] = "third_party/drumelib";

// The files a project carries of the support library, relative to golib/: its Go sources except
// tests, and its go.mod and read-me.
std::vector<std::string> LibraryFiles() {
  // Walks golib and keeps .go files not ending in _test.go, plus go.mod and README.md. For
  // example, user_test.go (12 characters) ends in the 8-character suffix and is dropped, while a
  // file named just "_test.go" fails the size check and is kept.
  const fs::path golib = fs::path(VANTOR_SOURCE_DIR) / "golib";
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(golib)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const bool source = entry.path().extension() == ".go" &&
                        !(name.size() > 8 && name.substr(name.size() - 8) == "_test.go");
    if (source || name == "go.mod" || name == "README.md") {
      files.push_back(entry.path().lexically_relative(golib).generic_string());
    }
  }
  // Sorted, so the result can be compared with the sorted walk of a generated copy whatever order
  // the directory iterator used.
  std::sort(files.begin(), files.end());
  return files;
}

// Rows name skeleton files by their number in kFiles. Every row also expects go.mod, go.sum and
// the whole carried library. Even no flags gives the k8s files 20 and 21. With no --pf, files 13
// to 19 are not written.
TEST_F(GoProjectTest, WritesTheFilesItsOptionsSelectOnceOnly) {
  ScopedEnv env;
  struct Case {
    std::vector<std::string> flags;
    std::set<int> files;
  } cases[] = {
      {{}, {1, 2, 3, 4, 5, 6, 20, 21}},
      {{"--wf", "beego"}, {1, 2, 3, 4, 5, 6, 7, 8, 20, 21}},
      {{"--mf", "sarama"}, {1, 2, 3, 4, 5, 6, 9, 10, 11, 20, 21}},
      {{"--pf", "beego"}, {1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 20, 21}},
      {{"--pf", "pg"}, {1, 2, 3, 4, 5, 6, 12, 13, 14, 17, 18, 19, 20, 21}},
      {{"--wf", "beego", "--pf", "pg", "--mf", "sarama", "--dw", "k8s"},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    fs::remove_all(Out("shop"));
    std::set<std::string> want;
    std::vector<std::string> notices;
    // Every option combination writes the module files and the library the project carries.
    std::vector<std::string> rel = {"go.mod", "go.sum"};
    // at throws on a number missing from kFiles, so a typo in a row fails loudly rather than
    // adding nothing.
    for (int n : c.files) rel.push_back(kFiles.at(n));
    for (const std::string& f : LibraryFiles())
      rel.push_back(std::string(kLibraryFolder) + "/" + f);
    for (const std::string& r : rel) {
      const std::string abs = Out("shop") + "/" + r;
      want.insert(abs);
      // Every path here is absolute and longer than three characters; each file not ending in .go
      // (README.md, go.mod, go.sum, Dockerfile, the yaml) gets one formatter notice.
      if (abs.substr(abs.size() - 3) != ".go") {
        notices.push_back("没有可用于此文件:" + abs + "的代码格式化工具");
      }
    }
    Result first = Gen("shop", c.flags);
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<std::string> lines = Lines(first.out);
    // For example, a row with 8 skeleton files gives 10 project files plus the library, and every
    // one of them that is not Go adds one notice line.
    ASSERT_EQ(lines.size(), notices.size() + want.size());
    // Notices come first, one per non-Go file; then the sorted paths.
    std::vector<std::string> printed_notices(lines.begin(), lines.begin() + notices.size());
    std::vector<std::string> printed_paths(lines.begin() + notices.size(), lines.end());
    // The notices may come in any order, but the paths must be in the sorted order of the std::set
    // want.
    EXPECT_THAT(printed_notices, ::testing::UnorderedElementsAreArray(notices));
    EXPECT_THAT(printed_paths, ElementsAreArray(want));
    // Counts the regular files on disk, skipping the run record, so a file written but not printed
    // makes this count differ.
    size_t on_disk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Out("shop"))) {
      on_disk += entry.is_regular_file() && !InRunRecord(entry.path());
    }
    EXPECT_EQ(on_disk, want.size());

    // A second run over a complete project writes nothing and prints only an empty line.
    Result again = Gen("shop", c.flags);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "\n");
  }
}

// The key is 31 letters and digits, the only shape the generator accepts (see
// EveryProjectGetsItsOwnXsrfKey), and the proxy value must reach the Dockerfile unchanged.
TEST_F(GoProjectTest, FixedTexts) {
  ScopedEnv env;
  env.Set("VANTOR_XSRF_KEY", "0123456789abcdefghijABCDEFGHIJx")
      .Set("VANTOR_GO_PROXY", "https://goproxy.example.org,direct");
  ASSERT_EQ(Gen("shop", {"--wf", "beego"}).status, 0);
  ASSERT_EQ(Gen("acme", {}).status, 0);

  // The title, then how to run the service and the settings it reads, as generated.
  const std::string readme = Read("shop", "README.md");
  // The title has no space after '#'.
  EXPECT_EQ(readme.rfind("#shop\n\n## Build and run\n", 0), 0u) << readme;
  EXPECT_THAT(readme, HasSubstr("| `HTTP_PORT` | HTTP port | `8082` |"));
  EXPECT_THAT(readme, Not(HasSubstr("POSTGRESQL_HOST")));
  // acme is generated without --wf, and the HTTP_PORT row appears only with a web framework.
  EXPECT_THAT(Read("acme", "README.md"), Not(HasSubstr("HTTP_PORT")));
  EXPECT_EQ(
      Read("shop", ".gitignore"),
      "# Compiled Object codefiles, Static and Dynamic libs (Shared Objects)\n*.o\n*.a\n*.so\n"
      "\n# Folders\n_obj\n_test\n\n# Architecture specific extensions/prefixes\n*.[568vq]\n"
      "[568vq].out\n\n*.cgo1.go\n*.cgo2.c\n_cgo_defun.c\n_cgo_gotypes.go\n_cgo_export.*\n\n"
      "_testmain.go\n\n*.exe\n*.test\n.log\n.idea");
  EXPECT_EQ(
      Read("shop", "conf/app.conf"),
      "appname = shop\nrunmode  = \"${RUN_MODE||dev}\"\nhttpport = \"${HTTP_PORT||8082}\"\n\n"
      "#开启监控\nEnableAdmin = false\n#开启JSON请求\ncopyrequestbody = true\n"
      "#防止跨站请求伪造 未启用\nenablexsrf = false\nxsrfkey = 0123456789abcdefghijABCDEFGHIJx\n"
      "xsrfexpire = 3600\n[lang]\ntypes = en-US|zh-CN\nnames = English|简体中文");

  const std::vector<std::string> docker_tail = {
      "ENV APP_DIR $GOPATH/src/shop",
      "RUN mkdir -p $APP_DIR",
      "WORKDIR $APP_DIR/",
      "COPY ./pkg pkg",
      "COPY ./conf conf",
      "COPY ./third_party third_party",
      "COPY ./go.mod go.mod",
      "COPY ./go.sum go.sum",
      "COPY ./main.go main.go",
      "RUN [\"ln\",\"-sf\",\"/usr/share/zoneinfo/Asia/Shanghai\",\"/etc/localtime\"]",
      "ENV GO111MODULE on",
      "ENV GOPROXY https://goproxy.example.org,direct",
      "RUN [\"go\",\"mod\",\"tidy\"]",
      "RUN [\"ls\"]",
      "RUN [\"go\",\"build\"]",
      "ENTRYPOINT [\"./shop\"]"};
  std::vector<std::string> without_contact = {"FROM golang:latest"};
  without_contact.insert(without_contact.end(), docker_tail.begin(), docker_tail.end());
  EXPECT_THAT(Lines(Read("shop", "Dockerfile")), ElementsAreArray(without_contact));
  std::vector<std::string> with_contact = Lines(Read("acme", "Dockerfile"));
  // 18 lines: FROM, the MAINTAINER line made from acme's contact, then the 16 lines of docker_tail
  // with the project name substituted; shop without a contact has 17.
  ASSERT_EQ(with_contact.size(), 18u);
  EXPECT_EQ(with_contact[1], "MAINTAINER 王小明 <xiaoming.wang@example.com>");
  EXPECT_EQ(with_contact[2], "ENV APP_DIR $GOPATH/src/acme");
  EXPECT_EQ(with_contact[17], "ENTRYPOINT [\"./acme\"]");

  // A support library of the user's own is not in the project, so there is nothing to copy.
  env.Set("VANTOR_GO_SUPPORT_LIBRARY", "example.org/support");
  // Without removing the project, the second run would leave the existing Dockerfile as it is and
  // the check below would see the old text.
  fs::remove_all(Out("shop"));
  ASSERT_EQ(Gen("shop", {"--wf", "beego"}).status, 0);
  std::vector<std::string> own_library = without_contact;
  own_library.erase(
      std::find(own_library.begin(), own_library.end(), "COPY ./third_party third_party"));
  EXPECT_THAT(Lines(Read("shop", "Dockerfile")), ElementsAreArray(own_library));
}

// Overrides the support library path, and checks that the project name, database names and that
// path land in the constants, logger and transaction factory.
TEST_F(GoProjectTest, ProjectValuesReachTheGoFiles) {
  ScopedEnv env;
  env.Set("VANTOR_GO_SUPPORT_LIBRARY", "example.org/support");
  ASSERT_EQ(Gen("shop", {"--pf", "pg", "--mf", "sarama"}).status, 0);
  EXPECT_THAT(Read("shop", "pkg/constant/common.go"), HasSubstr("SERVICE_NAME = \"shop\""));
  EXPECT_THAT(Read("shop", "pkg/constant/mysql.go"), HasSubstr("MYSQL_DB_NAME = \"shop_dev\""));
  EXPECT_THAT(Read("shop", "pkg/constant/postgresql.go"),
              HasSubstr("POSTGRESQL_DB_NAME = \"shop\""));
  std::string logger = Read("shop", "pkg/log/logger.go");
  EXPECT_THAT(logger, HasSubstr("package constant"));
  EXPECT_THAT(logger, HasSubstr("\"example/shop/pkg/constant\""));
  EXPECT_THAT(logger, HasSubstr("\"example.org/support/log/logrus\""));
  EXPECT_THAT(Read("shop", "pkg/port/sarama/sarama.go"),
              HasSubstr("\t// messageHandlerMap[constant.PUSH_MESSAGE_COMMAND] = "
                        "messageHandler.PushMessageCommandHandler\n"));
  EXPECT_THAT(Read("shop", "pkg/application/factory/transaction.go"),
              HasSubstr("\"example/shop/pkg/infrastructure/pg\""));
}

// Without VANTOR_XSRF_KEY each project gets a key of its own. A set value that does not fit the
// required shape is refused before anything is written.
TEST_F(GoProjectTest, EveryProjectGetsItsOwnXsrfKey) {
  ScopedEnv env;
  ASSERT_EQ(Gen("shop", {"--wf", "beego"}).status, 0);
  ASSERT_EQ(Gen("acme", {"--wf", "beego"}).status, 0);
  std::string keys[2];
  int i = 0;
  for (const char* name : {"shop", "acme"}) {
    for (const std::string& line : Lines(Read(name, "conf/app.conf"))) {
      // 10 is the length of "xsrfkey = "; if no such line exists, the key stays empty and the
      // regex check fails.
      if (line.rfind("xsrfkey = ", 0) == 0) keys[i] = line.substr(10);
    }
    // MatchesRegex must match the whole string, so the key is exactly 31 characters.
    EXPECT_THAT(keys[i], MatchesRegex("[A-Za-z0-9]{31}"));
    ++i;
  }
  EXPECT_NE(keys[0], keys[1]);

  env.Set("VANTOR_XSRF_KEY", "not-a-key");
  fs::remove_all(Out("shop"));
  Result bad = Gen("shop", {"--wf", "beego"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "环境变量VANTOR_XSRF_KEY必须由31个字母或数字组成");
  // The bad key is refused before the project folder is even created.
  EXPECT_FALSE(fs::exists(Out("shop")));
}

// Parses the generated yaml with Python's yaml module and compares the fields it prints. The node
// list in VANTOR_K8S_NODES becomes the affinity values, and VANTOR_IMAGE_REGISTRY prefixes the
// image name.
TEST_F(GoProjectTest, KubernetesFiles) {
  if (!HaveTool("python3") || std::system("python3 -c 'import yaml' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3 with yaml is not installed (scripts/install-deps.sh --oracles)";
  }
  ScopedEnv env;
  env.Set("VANTOR_K8S_NODES", "node-a,node-b").Set("VANTOR_IMAGE_REGISTRY", "reg.example.com/team");
  ASSERT_EQ(Gen("shop", {}).status, 0);
  const std::string yaml = Out("shop") + "/deploy/k8s/dev/shop.yaml";
  // Unpacking two values from safe_load_all requires exactly two documents, the Service first and
  // then the Deployment; any other count makes the script fail and its output differ.
  const char* kCheck = R"(import sys, yaml
svc, dep = yaml.safe_load_all(open(sys.argv[1]))
pod = dep['spec']['template']
req = pod['spec']['affinity']['nodeAffinity']['requiredDuringSchedulingIgnoredDuringExecution']
term = req['nodeSelectorTerms'][0]['matchExpressions'][0]
pref = pod['spec']['affinity']['nodeAffinity']['preferredDuringSchedulingIgnoredDuringExecution']
c = pod['spec']['containers'][0]
print(svc['apiVersion'], svc['kind'], svc['metadata']['name'], svc['metadata']['namespace'])
print(svc['spec']['ports'], svc['spec']['selector'])
print(dep['apiVersion'], dep['kind'], dep['metadata'], dep['spec']['replicas'])
print(dep['spec']['selector']['matchLabels'] == pod['metadata']['labels'], pod['metadata']['labels'])
print(pref, term)
print(c['name'], c['image'], c['imagePullPolicy'], c['ports'], c['volumeMounts'])
print(c['env'])
print(pod['spec']['volumes'])
)";
  // Written after generation, so the generator never sees this file.
  std::ofstream(Out("shop") + "/check.py") << kCheck;
  EXPECT_EQ(
      Capture("python3 " + Out("shop") + "/check.py " + yaml),
      "v1 Service shop <replace-your-k8s-namespace>\n"
      "[{'name': 'http', 'port': 80, 'targetPort': 8082}] {'k8s-app': 'shop'}\n"
      "apps/v1 Deployment {'name': 'shop', 'namespace': '<replace-your-k8s-namespace>', "
      "'labels': {'k8s-app': 'shop'}} 1\n"
      "True {'k8s-app': 'shop'}\n"
      "[{'preference': {}, 'weight': 100}] {'key': 'kubernetes.io/hostname', 'operator': 'In', "
      "'values': ['node-a', 'node-b']}\n"
      "shop reg.example.com/team/shop:dev Always [{'containerPort': 8082}] "
      "[{'mountPath': '/opt/logs', 'name': 'accesslogs'}]\n"
      "[{'name': 'LOG_LEVEL', 'value': 'debug'}, {'name': 'ERROR_BASE_CODE', 'value': '1'}, "
      "{'name': 'ERROR_BASE_CODE_MULTIPLE', 'value': '1000'}]\n"
      "[{'name': 'accesslogs', 'emptyDir': {}}]\n");

  const std::string script = Out("shop") + "/deploy/k8s/dev/install.sh";
  // bash -n parses the script without running any of its kubectl commands.
  EXPECT_EQ(Capture("bash -n " + script), "");
  std::string text = Slurp(script);
  EXPECT_EQ(text.rfind("#!/bin/bash\n", 0), 0u);
  for (const char* line :
       {"kubectl -n \"<replace-your-k8s-namespace>\" create -f \"/tmp/dev/shop/shop.yaml\" "
        "--record",
        "echo \"shop service install success!\"", "echo \"shop service install fail!\"",
        "echo \"shop deployment install success!\"", "echo \"shop deployment install fail!\"",
        "echo \"shop service update success!\"", "echo \"shop service update fail!\"",
        "echo \"shop deployment update success!\"", "echo \"shop deployment update fail!\""}) {
    EXPECT_THAT(text, HasSubstr(line));
  }
}

bool HaveGo() { return HaveTool("gofmt") && HaveTool("go"); }

// gofmt gets the whole project folder, carried library included, for both flag sets.
TEST_F(GoProjectTest, GeneratedGoIsUnchangedByGofmt) {
  if (!HaveGo()) GTEST_SKIP() << "the Go toolchain is not installed (install-deps.sh --oracles)";
  ScopedEnv env;
  // Together these write every Go file of the skeleton, each transaction factory included.
  for (const auto& flags :
       std::vector<std::vector<std::string>>{{"--wf", "beego", "--pf", "beego", "--mf", "sarama"},
                                             {"--pf", "pg", "--mf", "sarama"}}) {
    SCOPED_TRACE(::testing::PrintToString(flags));
    fs::remove_all(Out("shop"));
    ASSERT_EQ(Gen("shop", flags).status, 0);
    EXPECT_EQ(Capture("gofmt -l " + Out("shop")), "");
  }
}

// Two web choices, three persistence choices and two message choices give 12 combinations.
TEST_F(GoProjectTest, GeneratedGoTypeChecksForEveryOptionCombination) {
  if (!HaveGo()) GTEST_SKIP() << "the Go toolchain is not installed (install-deps.sh --oracles)";
  ScopedEnv env;
  for (const char* web : {"", "beego"}) {
    for (const char* persistence : {"", "beego", "pg"}) {
      for (const char* mom : {"", "sarama"}) {
        // An empty value is passed as a real argument, so "--wf" "" means the same as leaving that
        // framework out.
        const std::vector<std::string> flags = {"--wf", web, "--pf", persistence, "--mf", mom};
        SCOPED_TRACE(::testing::PrintToString(flags));
        fs::remove_all(Out("shop"));
        ASSERT_EQ(Gen("shop", flags).status, 0);
        EXPECT_EQ(GoBuild(Out("shop"), "example/shop"), "");
      }
    }
  }
}

// go.mod as the Go toolchain reads it; discarded when it does not parse.
nlohmann::json ReadGoMod(const std::string& project_dir) {
  // go mod edit -json prints go.mod as JSON, so the file is checked as the toolchain reads it.
  // GOWORK=off and an empty GOFLAGS keep a workspace or flags from the caller's environment out of
  // the result. Passing false for allow_exceptions returns a discarded value instead of throwing,
  // which callers test with is_discarded.
  return nlohmann::json::parse(
      Capture("cd " + project_dir + " && GOWORK=off GOFLAGS= go mod edit -json go.mod"), nullptr,
      false);
}

// The import paths of every Go file under `dir`, read from gofmt's layout of import declarations;
// an import commented out as a hint ("//_ path") is not one.
std::set<std::string> GoImports(const std::string& dir) {
  // A small state machine over gofmt's layout: inside "import (" each line up to ")" is an import,
  // and outside a block only lines starting with "import " count.
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".go") continue;
    bool block = false;
    for (const std::string& line : Lines(Slurp(entry.path().string()))) {
      if (block) {
        if (line == ")") {
          block = false;
          continue;
        }
      } else if (line == "import (") {
        block = true;
        continue;
      } else if (line.rfind("import ", 0) != 0) {
        continue;
      }
      // Blank or comment-only lines inside a block have no quote and are skipped here.
      const size_t open = line.find('"');
      // A "//" before the first quote marks a commented-out import, for example //_ "path", which
      // is only a hint.
      if (open == std::string::npos || line.substr(0, open).find("//") != std::string::npos) {
        continue;
      }
      // Takes the text between the first quote and the next, so an alias before the path, as in
      // beegoTransaction "...", is dropped.
      paths.insert(line.substr(open + 1, line.find('"', open + 1) - open - 1));
    }
  }
  return paths;
}

// Whether `path` is the module `module` or one of its packages.
bool InModule(const std::string& path, const std::string& module) {
  // The "/" keeps a sibling with a longer name out, for example example/shopping is not in
  // example/shop.
  return path == module || path.rfind(module + "/", 0) == 0;
}

// Runs go-project, domain, service and http generators in turn into one project per persistence
// framework. It then checks that go.mod requires a module covering every non-standard import and
// pins the versions the tests build against.
TEST(GoModuleTest, GoModRequiresEveryModuleTheGeneratedCodeImports) {
  if (!HaveGo()) GTEST_SKIP() << "the Go toolchain is not installed (install-deps.sh --oracles)";
  ScopedEnv env;
  TempDir code, scratch;
  // The go command needs a cache directory, and it derives one from HOME when GOCACHE is unset, so
  // one is supplied only when neither is available.
  if (!getenv("GOCACHE") && !getenv("HOME")) env.Set("GOCACHE", scratch.path() + "/gocache");
  const std::string drumes = std::string(VANTOR_SOURCE_DIR) + "/tests/fixtures/service/";
  // Each persistence framework's project with everything the other generators add to it.
  for (const char* pf : {"pg", "beego"}) {
    SCOPED_TRACE(pf);
    const std::string out = code.path() + "/" + pf + "/";
    // The order matters: the skeleton comes first, then the value object the entity refers to,
    // then the entity, the service that uses it and the http port for that service.
    const std::pair<const char*, std::vector<std::string>> runs[] = {
        {"go-project", {"--wf", "beego", "--pf", pf, "--mf", "sarama"}},
        {"domain", {"--mn", "address", "--mt", "valueObject"}},
        {"domain", {"--mn", "user", "--pf", pf}},
        {"service", {"--sn", "user", "--pn", "users"}},
        {"http", {"--sfn", "users", "--rn", "user"}},
    };
    for (const auto& [command, flags] : runs) {
      std::vector<std::string> args = {"gen", command, "-e", drumes, "-c", out, "-n", "shop"};
      args.insert(args.end(), flags.begin(), flags.end());
      Result r = RunVantor(args);
      ASSERT_EQ(r.status, 0) << command << ": " << r.err;
    }
    const std::string project = out + "shop";
    const nlohmann::json mod = ReadGoMod(project);
    ASSERT_FALSE(mod.is_discarded()) << Slurp(project + "/go.mod");
    EXPECT_EQ(mod["Module"]["Path"], "example/shop");
    EXPECT_EQ(mod["Go"], "1.19");
    std::vector<std::string> required;
    for (const auto& r : mod["Require"]) required.push_back(r["Path"].get<std::string>());
    // Each version is the one the tests build against.
    for (const auto& [path, version] : gotool::PinnedDirectModules()) {
      // A pinned module that this project does not require is skipped; coverage of imports is
      // checked separately below.
      const auto at = std::find_if(mod["Require"].begin(), mod["Require"].end(),
                                   [&](const nlohmann::json& r) { return r["Path"] == path; });
      if (at != mod["Require"].end()) {
        EXPECT_EQ((*at)["Version"], version) << path;
      }
    }

    std::set<std::string> external;
    for (const std::string& path : GoImports(project)) {
      if (InModule(path, "example/shop")) continue;
      // The standard library's first path element has no dot.
      if (path.substr(0, path.find('/')).find('.') == std::string::npos) continue;
      external.insert(path);
      EXPECT_TRUE(std::any_of(required.begin(), required.end(),
                              [&](const std::string& m) { return InModule(path, m); }))
          << path << " is imported but no require covers it";
    }
    // The projects import each kind of dependency, so the check above covered them.
    for (const char* module : {"github.com/astaxie/beego", "github.com/IBM/sarama",
                               "github.com/onsi/ginkgo", "github.com/orvane/drumelib"}) {
      // Guards against the loop above passing vacuously: each listed module must actually be
      // imported by some file.
      EXPECT_TRUE(std::any_of(external.begin(), external.end(), [&](const std::string& p) {
        return InModule(p, module);
      })) << module;
    }
  }
}

// --dw "" turns off deploy files; the library must arrive exactly as the files LibraryFiles lists,
// each identical to its source.
TEST_F(GoProjectTest, CarriesTheSupportLibraryByteForByte) {
  ScopedEnv env;
  ASSERT_EQ(Gen("shop", {"--dw", ""}).status, 0);
  const std::string carried = Out("shop") + "/" + kLibraryFolder;
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(carried)) {
    if (entry.is_regular_file()) {
      written.push_back(fs::path(entry.path()).lexically_relative(carried).generic_string());
    }
  }
  std::sort(written.begin(), written.end());
  ASSERT_THAT(written, ElementsAreArray(LibraryFiles()));
  for (const std::string& f : written) {
    EXPECT_EQ(Slurp(carried + "/" + f), Slurp(std::string(VANTOR_SOURCE_DIR) + "/golib/" + f)) << f;
  }
  // go.sum is written empty.
  EXPECT_EQ(Read("shop", "go.sum"), "");

  if (!HaveGo()) GTEST_SKIP() << "the Go toolchain is not installed (install-deps.sh --oracles)";
  const nlohmann::json mod = ReadGoMod(Out("shop"));
  ASSERT_FALSE(mod.is_discarded()) << Read("shop", "go.mod");
  // Exactly one replace: the library's module path redirected to the carried folder, so building
  // needs no download of it.
  ASSERT_EQ(mod["Replace"].size(), 1u);
  EXPECT_EQ(mod["Replace"][0]["Old"]["Path"], "github.com/orvane/drumelib");
  EXPECT_EQ(mod["Replace"][0]["New"]["Path"], std::string("./") + kLibraryFolder);
  EXPECT_THAT(mod["Require"].dump(), HasSubstr("\"github.com/orvane/drumelib\""));
}

// The trailing slash in the variable must not produce "//" in imports. Nothing is carried for a
// library at another path, and go.mod requires it at a placeholder version with no replace.
TEST_F(GoProjectTest, ASupportLibraryOfAnotherPathIsTheUsersToBring) {
  ScopedEnv env;
  env.Set("VANTOR_GO_SUPPORT_LIBRARY", "example.org/support/");
  ASSERT_EQ(Gen("acme", {"--wf", "beego", "--pf", "pg"}).status, 0);
  EXPECT_FALSE(fs::exists(Out("acme") + "/third_party"));
  EXPECT_THAT(Read("acme", "pkg/log/logger.go"), HasSubstr("\"example.org/support/log\""));
  // The placeholder version is explained right above its line.
  const std::vector<std::string> lines = Lines(Read("acme", "go.mod"));
  const auto at = std::find(lines.begin(), lines.end(), "\texample.org/support v0.0.0");
  ASSERT_NE(at, lines.end()) << Read("acme", "go.mod");
  // Guards the at - 1 below, which would read before the first line.
  ASSERT_NE(at, lines.begin());
  EXPECT_THAT(*(at - 1), MatchesRegex("\t// .*"));

  if (!HaveGo()) GTEST_SKIP() << "the Go toolchain is not installed (install-deps.sh --oracles)";
  const nlohmann::json mod = ReadGoMod(Out("acme"));
  ASSERT_FALSE(mod.is_discarded()) << Read("acme", "go.mod");
  EXPECT_EQ(mod["Module"]["Path"], "github.com/acme/acme");
  EXPECT_TRUE(mod["Replace"].is_null() || mod["Replace"].empty()) << mod.dump();
  std::map<std::string, std::string> required;
  // operator[] inserts an empty version for a missing path, so an absent require makes the version
  // check fail rather than crash.
  for (const auto& r : mod["Require"]) required[r["Path"]] = r["Version"];
  EXPECT_EQ(required["example.org/support"], "v0.0.0");
  EXPECT_EQ(required.count("github.com/orvane/drumelib"), 0u);
}

// Files already present are neither overwritten nor reported as written, even inside the carried
// library, while the library's missing files are still added.
TEST_F(GoProjectTest, ExistingModuleAndLibraryFilesAreLeftAlone) {
  ScopedEnv env;
  const std::map<std::string, std::string> mine = {
      {"go.mod", "module example/mine\n"},
      {"go.sum", "example.org/x v1.0.0 h1:abc=\n"},
      {std::string(kLibraryFolder) + "/go.mod", "module github.com/orvane/drumelib\n"},
      {std::string(kLibraryFolder) + "/log/log.go", "package log // patched\n"},
  };
  for (const auto& [rel, text] : mine) {
    fs::create_directories(fs::path(Out("shop") + "/" + rel).parent_path());
    std::ofstream(Out("shop") + "/" + rel) << text;
  }
  Result r = Gen("shop", {});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& [rel, text] : mine) {
    EXPECT_EQ(Read("shop", rel), text) << rel;
    // The trailing newline matches a whole printed line, not a path that merely starts with this
    // one.
    EXPECT_THAT(r.out, Not(HasSubstr(Out("shop") + "/" + rel + "\n"))) << rel;
  }
  // The library's other files still arrive.
  EXPECT_EQ(Read("shop", std::string(kLibraryFolder) + "/log/logrus/logrus.go"),
            Slurp(std::string(VANTOR_SOURCE_DIR) + "/golib/log/logrus/logrus.go"));
}

// The gen help must list each command, and each command's own help must exit 0 and show its flags
// and texts.
TEST(GoCommandsTest, HelpListsTheFlagsAndTexts) {
  struct Case {
    std::string command;
    std::vector<std::string> texts;
  } cases[] = {
      {"go-project",
       {"生成golang企业与互联网通用项目代码脚手架", "--wf",
        "输入端口web框架，默认不生成web框架脚手架代码", "--pf",
        "数据持久化框架，默认不生成数据持久化脚手架代码", "--mf",
        "输入端口消息中间件框架，默认不生成消息中间件输入端口脚手架代码", "--dw", "项目部署方式",
        "k8s"}},
      {"domain",
       {"生成golang企业与互联网通用项目各种領域模型及相关文件", "--mn", "領域模型名称", "--mt",
        "領域模型类型", "entity", "--pp", "領域模型父模块路径", "--pf",
        "領域模型持久化框架，生成基于框架的模型持久化代码"}},
      {"service", {"生成golang项目应用服务相关文件", "--sn", "服务名称", "--pn", "服务父模块名称"}},
      {"http",
       {"生成golang项目http协议端口相关文件", "--sn", "关联schema名称", "--sfn",
        "关联服务父模块名称", "--rn", "http路由模块名称", "--wf", "web框架，默认使用beego框架",
        "beego"}},
  };
  // One top-level help run serves all rows.
  Result gen = RunVantor({"gen", "--help"});
  for (const Case& c : cases) {
    EXPECT_THAT(gen.out, HasSubstr(c.command));
    Result r = RunVantor({"gen", c.command, "--help"});
    EXPECT_EQ(r.status, 0) << c.command;
    for (const std::string& text : c.texts) EXPECT_THAT(r.out, HasSubstr(text)) << c.command;
  }
}

// Each argument list lacks a flag its command requires. The run must fail with an "Error:"
// message, print no path, and leave the code root empty.
TEST(GoCommandsTest, RequiredFlagsAreEnforcedBeforeAnythingRuns) {
  TempDir code;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"gen", "domain", "-n", "shop"},
           {"gen", "service", "-n", "shop", "--sn", "order"},
           {"gen", "service", "-n", "shop", "--pn", "order"},
           {"gen", "http", "-n", "shop", "--rn", "order"},
           {"gen", "http", "-n", "shop", "--sfn", "order"},
       }) {
    std::vector<std::string> with_code = args;
    // -c is added so that a run that did proceed would write under the watched folder.
    with_code.insert(with_code.end(), {"-c", code.path() + "/"});
    Result r = RunVantor(with_code);
    EXPECT_EQ(r.status, 1) << ::testing::PrintToString(args);
    EXPECT_THAT(r.err, HasSubstr("Error:"));
    EXPECT_THAT(r.out, Not(HasSubstr(code.path())));
  }
  EXPECT_TRUE(fs::is_empty(code.path()));
}

// Uses the example descriptions shipped with the sources; the extra positional argument must be
// accepted and ignored.
TEST(GoCommandsTest, ExampleFolderGetsTheFullSkeleton) {
  ScopedEnv env;
  TempDir code;
  std::string drumes = std::string(VANTOR_SOURCE_DIR) + "/examples/drumes/";
  // The code root without a trailing separator is glued to the folder name.
  Result r = RunVantor({"gen", "go-project", "-e", drumes, "-c", code.path() + "/x", "-n", "shop",
                        "--wf", "beego", "--pf", "pg", "--mf", "sarama", "ignored-positional"});
  ASSERT_EQ(r.status, 0) << r.err;
  // "x" plus "shop" gives the folder xshop.
  EXPECT_THAT(r.out, HasSubstr(code.path() + "/xshop/deploy/k8s/dev/shop.yaml\n"));
  EXPECT_THAT(Slurp(code.path() + "/xshop/Dockerfile"),
              HasSubstr("\nMAINTAINER 王小明 <xiaoming.wang@example.com>\n"));
  EXPECT_THAT(Slurp(code.path() + "/xshop/pkg/log/logger.go"),
              HasSubstr("\"github.com/acme/shop/pkg/constant\""));
}

}  // namespace
}  // namespace vantor::testing
