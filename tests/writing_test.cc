// End-to-end tests of how a run writes its files: symlinks, runs that share an output folder,
// file modes, names that end up inside generated files, long values, and failing runs.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "run_binary.h"
#include "text_match.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string kFixture = std::string(VANTOR_SOURCE_DIR) + "/tests/fixtures/domain/shop";
constexpr char kRepositoryFactory[] = "pkg/application/factory/repository.go";
constexpr char kServiceFactory[] = "pkg/application/factory/domain_service.go";
const std::vector<std::string> kUserPg = {"--mn", "user", "--pf", "pg"};
const std::vector<std::string> kSkeleton = {"--wf", "beego", "--pf", "pg", "--mf", "sarama"};

// One vantor process to start.
struct Child {
  std::vector<std::string> args;
  std::map<std::string, std::string> env;  // added to the test's environment, minus VANTOR_*
  std::string cwd;                         // empty: the test's own
  bool remove_cwd = false;                 // the working folder is deleted before vantor starts
  mode_t mask = 022;                       // the umask vantor starts with
};

// Starts the children together and waits for all of them. Each is forked first and held at a
// gate (a pipe the parent closes once every child exists), so the runs overlap as much as the
// machine allows; each child prints into its own files. A signal shows as 128 + its number.
std::vector<Result> RunTogether(const std::vector<Child>& children) {
  struct Prepared {
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
    std::string out, err;
  };
  TempDir capture;
  std::vector<Prepared> prepared(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    Prepared& p = prepared[i];
    p.args.push_back(VANTOR_BINARY);
    p.args.insert(p.args.end(), children[i].args.begin(), children[i].args.end());
    // The settings are unset unless a test sets them, whatever the caller's shell holds.
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("VANTOR_", 0) != 0) p.env.push_back(*e);
    }
    for (const auto& [name, value] : children[i].env) p.env.push_back(name + "=" + value);
    for (std::string& a : p.args) p.argv.push_back(a.data());
    p.argv.push_back(nullptr);
    for (std::string& e : p.env) p.envp.push_back(e.data());
    p.envp.push_back(nullptr);
    p.out = capture.path() + "/out" + std::to_string(i);
    p.err = capture.path() + "/err" + std::to_string(i);
  }
  int gate[2];
  if (pipe(gate) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  std::vector<pid_t> pids;
  for (size_t i = 0; i < children.size(); ++i) {
    const Prepared& p = prepared[i];
    const Child& c = children[i];
    const pid_t pid = fork();
    if (pid == 0) {
      // Only async-signal-safe calls from here to exec.
      close(gate[1]);
      char byte;
      while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }
      close(gate[0]);
      const int out = open(p.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(p.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
      if (!c.cwd.empty() && chdir(c.cwd.c_str()) != 0) _exit(127);
      if (c.remove_cwd && rmdir(c.cwd.c_str()) != 0) _exit(127);
      umask(c.mask);
      execve(p.argv[0], p.argv.data(), p.envp.data());
      _exit(127);
    }
    if (pid < 0) ADD_FAILURE() << "fork: " << std::strerror(errno);
    pids.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);  // every waiting child reads end-of-file at once
  std::vector<Result> results(children.size());
  for (size_t i = 0; i < pids.size(); ++i) {
    if (pids[i] < 0) continue;
    int st = 0;
    while (waitpid(pids[i], &st, 0) < 0 && errno == EINTR) {
    }
    results[i].status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    results[i].out = Slurp(prepared[i].out);
    results[i].err = Slurp(prepared[i].err);
  }
  return results;
}

Result RunOne(const Child& child) {
  std::vector<Result> results = RunTogether({child});
  return results.empty() ? Result{} : results[0];
}

// Every entry under `dir` by relative path, symlinks not followed: "d" for a folder, "l:" and
// the target for a link, "f:" and the text for a file. Empty when `dir` does not exist.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(dir, ec))) return tree;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = e.path().lexically_relative(dir).string();
    const fs::file_status st = e.symlink_status();
    if (fs::is_symlink(st)) {
      tree[rel] = "l:" + fs::read_symlink(e.path()).string();
    } else if (fs::is_directory(st)) {
      tree[rel] = "d";
    } else {
      tree[rel] = "f:" + Slurp(e.path().string());
    }
  }
  return tree;
}

// The entries under `dir` that are not folders: what a run left behind.
std::set<std::string> NonFolders(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& [rel, what] : Tree(dir)) {
    if (what != "d") names.insert(rel);
  }
  return names;
}

// Whether `message` names `path` itself, not only something under it or beside it.
bool NamesPath(const std::string& message, const std::string& path) {
  for (size_t at = message.find(path); at != std::string::npos; at = message.find(path, at + 1)) {
    const size_t end = at + path.size();
    if (end == message.size()) return true;
    const char next = message[end];
    if (next != '/' && next != '.' && next != '_' && next != '-' &&
        !std::isalnum(static_cast<unsigned char>(next))) {
      return true;
    }
  }
  return false;
}

mode_t Mode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A writable copy of the fixture folder "shop", a code root, and a folder outside both.
class WritingTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(kFixture, Drume(), fs::copy_options::recursive); }

  std::string Drumes() const { return drumes_.path() + "/"; }
  std::string Drume() const { return drumes_.path() + "/shop"; }
  std::string Out() const { return code_.path() + "/shop"; }
  std::string Outside() const { return outside_.path(); }

  Child Gen(const std::string& sub, const std::vector<std::string>& flags) const {
    Child c;
    c.args = {"gen", sub};
    c.args.insert(c.args.end(), flags.begin(), flags.end());
    c.args.insert(c.args.end(), {"-e", Drumes(), "-c", code_.path() + "/", "-n", "shop"});
    return c;
  }
  Result Run(const std::string& sub, const std::vector<std::string>& flags) const {
    return RunOne(Gen(sub, flags));
  }

  static void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  TempDir drumes_, code_, outside_;
};

TEST_F(WritingTest, RefusesSymlinksThatLeaveTheFolderBeforeWritingAnything) {
  const std::string outside_factory = Outside() + "/repository.go";
  Write(outside_factory, "package factory\n\n// Kept outside the project.\n");
  const auto outside = Tree(Outside());
  struct Case {
    std::string link;  // under the output folder
    std::string target;
  } cases[] = {
      {"pkg/domain", Outside()},
      {"pkg", Outside()},
      {"pkg/domain", "../nowhere"},  // inside, but leads nowhere
      {kRepositoryFactory, outside_factory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link + " -> " + c.target);
    fs::remove_all(Out());
    const std::string link = Out() + "/" + c.link;
    fs::create_directories(fs::path(link).parent_path());
    fs::create_symlink(c.target, link);

    Result r = Run("domain", kUserPg);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(NamesPath(r.err, link)) << r.err;
    EXPECT_THAT(r.err, HasSubstr("符号链接"));
    EXPECT_EQ(Tree(Outside()), outside);
    EXPECT_EQ(NonFolders(Out()), std::set<std::string>{c.link});
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

TEST_F(WritingTest, RefusesASymlinkedDescriptionFolderLeadingOut) {
  const std::string link = Drume() + "/attributes/linked";
  fs::create_directories(Drume() + "/attributes");
  fs::create_directory_symlink(Outside(), link);
  Result r = Run("drume-dsl-attribute", {"--an", "price", "--afn", "linked"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(NamesPath(r.err, link)) << r.err;
  EXPECT_THAT(r.err, HasSubstr("符号链接"));
  EXPECT_THAT(Tree(Outside()), IsEmpty());
}

TEST_F(WritingTest, FollowsASymlinkThatStaysInsideTheFolder) {
  fs::create_directories(Out() + "/real-domain");
  fs::create_directories(Out() + "/pkg");
  fs::create_directory_symlink("../real-domain", Out() + "/pkg/domain");
  Result r = Run("domain", {"--mn", "user"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The record keeps the file under the path the run was asked to write.
  EXPECT_EQ(NonFolders(Out()),
            (std::set<std::string>{"pkg/domain", "real-domain/user.go",
                                   ".vantor/base/pkg/domain/user.go", ".vantor/manifest.json"}));
  EXPECT_THAT(Slurp(Out() + "/real-domain/user.go"), HasSubstr("package domain\n"));
}

TEST_F(WritingTest, ConcurrentRunsEachAppendTheirFactoryFunctionOnce) {
  Result skeleton = Run("go-project", kSkeleton);
  ASSERT_EQ(skeleton.status, 0) << skeleton.err;
  const std::vector<std::string> models[] = {
      {"--mn", "user", "--pf", "pg"},
      {"--mn", "customer", "--pf", "pg"},
      {"--mn", "payment", "--mt", "domainService", "--pf", "pg"},
      {"--mn", "shipping", "--mt", "domainService", "--pf", "pg"},
  };
  // Each model twice: the second run of a model must see what the first appended.
  std::vector<Child> children;
  for (int round = 0; round < 2; ++round) {
    for (const auto& flags : models) children.push_back(Gen("domain", flags));
  }
  const std::vector<Result> results = RunTogether(children);
  ASSERT_EQ(results.size(), children.size());
  for (const Result& r : results) EXPECT_EQ(r.status, 0) << r.err;

  const std::string repositories = Slurp(Out() + "/" + kRepositoryFactory);
  EXPECT_EQ(Count(repositories, "\nfunc CreateUserRepository("), 1u);
  EXPECT_EQ(Count(repositories, "\nfunc CreateCustomerRepository("), 1u);
  const std::string services = Slurp(Out() + "/" + kServiceFactory);
  EXPECT_EQ(Count(services, "\nfunc CreatePaymentService("), 1u);
  EXPECT_EQ(Count(services, "\nfunc CreateShippingService("), 1u);
}

TEST_F(WritingTest, ConcurrentSkeletonRunsWriteEachFileOnceAndNeverReplaceIt) {
  std::vector<Child> children;
  std::vector<std::string> keys;  // each run's XSRF key tells whose conf/app.conf is on disk
  for (int i = 0; i < 8; ++i) {
    std::string key = "run" + std::to_string(i);
    key.resize(31, 'k');
    Child c = Gen("go-project", kSkeleton);
    c.env["VANTOR_XSRF_KEY"] = key;
    children.push_back(c);
    keys.push_back(key);
  }
  const std::vector<Result> results = RunTogether(children);
  const std::string conf = Slurp(Out() + "/conf/app.conf");
  ASSERT_EQ(results.size(), children.size());

  std::map<std::string, std::vector<size_t>> writers;  // each printed file: the runs printing it
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, 0) << results[i].err;
    for (const std::string& line : Lines(results[i].out)) {
      if (line.rfind(Out() + "/", 0) == 0) writers[line.substr(Out().size() + 1)].push_back(i);
    }
  }
  std::set<std::string> printed;
  for (const auto& [file, runs] : writers) {
    printed.insert(file);
    EXPECT_EQ(runs.size(), 1u) << file;
  }
  std::set<std::string> generated;
  for (const std::string& name : NonFolders(Out())) {
    if (!InRunRecord(name)) generated.insert(name);
  }
  EXPECT_EQ(printed, generated);
  ASSERT_THAT(printed, Contains("conf/app.conf"));
  EXPECT_THAT(conf, HasSubstr("\nxsrfkey = " + keys[writers["conf/app.conf"][0]] + "\n"));
}

TEST_F(WritingTest, KeepsTheModeOfAnEditedFileAndLeavesReadOnlyFilesAlone) {
  const std::string factory = Out() + "/" + kRepositoryFactory;
  const std::string text = "package factory\n";
  struct Case {
    mode_t mode;
    bool edited;
  } cases[] = {{0444, false}, {0640, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << c.mode);
    fs::remove_all(Out());
    Write(factory, text);
    ASSERT_EQ(chmod(factory.c_str(), c.mode), 0);

    Result r = Run("domain", kUserPg);
    EXPECT_EQ(Mode(factory), c.mode);
    if (c.edited) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(Count(Slurp(factory), "\nfunc CreateUserRepository("), 1u);
    } else {
      // Refused even for root, who could write it: the mode says the file is not to be touched.
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(NamesPath(r.err, factory)) << r.err;
      EXPECT_THAT(r.err, HasSubstr("只读"));
      EXPECT_EQ(Slurp(factory), text);
      EXPECT_EQ(NonFolders(Out()), std::set<std::string>{kRepositoryFactory});
    }
  }
}

TEST_F(WritingTest, RefusesNamesThatWouldBreakTheFilesTheyGoInto) {
  struct Case {
    std::string name;   // as written in project.yaml
    std::string nodes;  // VANTOR_K8S_NODES, when set
    std::string err;
  } cases[] = {
      {"\"x$(touch PWNED)\"", "", "metadata.name"},
      {"\"a\\nb\"", "", "metadata.name"},
      {"Shop", "", "metadata.name"},
      {"\"../x\"", "", "metadata.name"},
      {"shop", "node-a\nhostNetwork: true", "VANTOR_K8S_NODES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.nodes);
    fs::remove_all(Out());
    std::ofstream(Drume() + "/project.yaml")
        << "version: v1\nkind: Project\nmetadata:\n  name: " << c.name
        << "\n  repository: example/shop\n";
    TempDir cwd;
    Child child = Gen("go-project", {"--dw", "k8s"});
    child.cwd = cwd.path();
    if (!c.nodes.empty()) child.env["VANTOR_K8S_NODES"] = c.nodes;

    Result r = RunOne(child);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.err, HasSubstr(c.err));
    EXPECT_THAT(NonFolders(code_.path()), IsEmpty());
    for (const std::string& root : {cwd.path(), code_.path(), drumes_.path()}) {
      for (const auto& [rel, what] : Tree(root)) {
        EXPECT_NE(fs::path(rel).filename(), "PWNED") << root;
      }
    }
  }
}

TEST_F(WritingTest, InstallScriptQuotesTheProjectName) {
  Result r = Run("go-project", {"--dw", "k8s"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string script = Slurp(Out() + "/deploy/k8s/dev/install.sh");
  EXPECT_THAT(script, HasSubstr("| grep -q \"shop\"\n"));
  EXPECT_THAT(script, Not(HasSubstr("grep -q shop")));
}

TEST_F(WritingTest, LongValuesAndLinesAreHandledWhole) {
  std::string digits;
  while (digits.size() < 30000) digits += "1234567890";

  // First, while the description folder still reads: the service below refers to a schema "big"
  // that is not described.
  const std::string factory = Out() + "/" + kRepositoryFactory;
  Write(factory, "package factory\n" + std::string(100000, ' ') + "\n");
  Result domain = Run("domain", kUserPg);
  ASSERT_EQ(domain.status, 0) << domain.err;
  EXPECT_EQ(Count(Slurp(factory), "\nfunc CreateUserRepository("), 1u);

  Result attribute = Run("drume-dsl-attribute", {"--an", "big", "--ad", digits});
  ASSERT_EQ(attribute.status, 0) << attribute.err;
  // Quoted: bare digits would read back as a number.
  EXPECT_THAT(Slurp(Drume() + "/attributes/big.yaml"),
              HasSubstr("description: \"" + digits + "\"\n"));

  Result service = Run("drume-dsl-service", {"--sn", "big", "--mn", "m", "--md", digits});
  ASSERT_EQ(service.status, 0) << service.err;
  EXPECT_TRUE(fs::is_regular_file(Drume() + "/services/big/service.yaml"));
  EXPECT_THAT(Slurp(Drume() + "/services/big/methods/m.yaml"),
              HasSubstr("description: \"" + digits + "\"\n"));
}

TEST_F(WritingTest, AFailingRunWritesNothing) {
  const std::string factory = Out() + "/" + kRepositoryFactory;
  struct Case {
    bool folder;       // the factory path is a folder
    std::string text;  // otherwise the factory file's text, which the formatter rejects
  } cases[] = {{true, ""}, {false, "package factory\n\nfunc broken( {\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder ? "folder" : c.text);
    fs::remove_all(Out());
    if (c.folder) {
      fs::create_directories(factory);
    } else {
      Write(factory, c.text);
    }

    Result r = Run("domain", kUserPg);
    EXPECT_EQ(r.status, 1) << r.out;
    if (c.folder) {
      EXPECT_TRUE(NamesPath(r.err, factory)) << r.err;
      EXPECT_THAT(r.err, HasSubstr("文件夹"));
      EXPECT_THAT(NonFolders(Out()), IsEmpty());
    } else {
      EXPECT_EQ(Slurp(factory), c.text);
      EXPECT_EQ(NonFolders(Out()), std::set<std::string>{kRepositoryFactory});
    }
    EXPECT_FALSE(fs::exists(Out() + "/pkg/domain/user.go"));
  }
}

// A folder of the output swapped again and again for a symlink to a folder outside (an atomic
// exchange of the two names) while runs write into it: a run may fail, but nothing is ever
// written through the link.
TEST_F(WritingTest, AFolderSwappedForASymlinkWhileRunsWriteIsNeverFollowed) {
  const std::string domain = Out() + "/pkg/domain";
  const std::string swap = Out() + "/pkg/swap";
  fs::create_directories(domain);
  fs::create_directory_symlink(Outside(), swap);
  const int folder = open(domain.c_str(), O_RDONLY | O_DIRECTORY);  // whatever its name
  ASSERT_GE(folder, 0);
  std::atomic<bool> done{false};
  std::atomic<int> swaps{0};
  std::thread swapper([&] {
    while (!done) {
      if (renameat2(AT_FDCWD, domain.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0) {
        ++swaps;
      }
    }
  });
  int written = 0, refused = 0;
  for (int run = 0; run < 200; ++run) {
    Result r = Run("domain", {"--mn", "user"});
    (r.status == 0 ? written : refused)++;
    const auto outside = Tree(Outside());
    if (!outside.empty()) {
      ADD_FAILURE() << "run " << run << " wrote outside: " << outside.begin()->first << "\n"
                    << r.out << r.err;
      break;
    }
    unlinkat(folder, "user.go", 0);  // so that the next run writes it again
  }
  done = true;
  swapper.join();
  close(folder);
  EXPECT_GT(swaps.load(), 0);
  // Both outcomes happen, or the race was not run.
  EXPECT_GT(written, 0);
  EXPECT_GT(refused, 0);
}

// New files and folders get the modes the umask leaves; conf/app.conf, which holds the XSRF key,
// is never writable by group or others.
TEST_F(WritingTest, NewFilesHonourTheUmask) {
  struct Case {
    mode_t mask;
    mode_t file, folder, conf;
  } cases[] = {
      {022, 0644, 0755, 0644},
      {002, 0664, 0775, 0644},
      {027, 0640, 0750, 0640},
      {077, 0600, 0700, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.mask);
    fs::remove_all(Out());
    Child child = Gen("go-project", kSkeleton);
    child.mask = c.mask;
    Result r = RunOne(child);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Mode(Out() + "/main.go"), c.file);
    EXPECT_EQ(Mode(Out() + "/pkg"), c.folder);
    EXPECT_EQ(Mode(Out() + "/conf/app.conf"), c.conf);
  }
}

TEST_F(WritingTest, WritesAFileWhoseNameIsNearTheLimit) {
  const std::string name(245, 'a');  // with ".yaml" 250 of the 255 bytes a name may have
  Result r = Run("drume-dsl-attribute", {"--an", name});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(Slurp(Drume() + "/attributes/" + name + ".yaml"),
              HasSubstr("  name: " + name + "\n"));
}

TEST_F(WritingTest, NamesARelativeCodeRootThatCannotBeLocated) {
  // A relative code root means nothing once the working folder is gone; the user is told which.
  TempDir parent;
  Child child;
  child.args = {"gen",    "domain", "--mn",           "user", "-e",
                Drumes(), "-c",     "relative-code/", "-n",   "shop"};
  child.cwd = parent.path() + "/gone";
  child.remove_cwd = true;
  fs::create_directory(child.cwd);
  Result r = RunOne(child);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.err, HasSubstr("relative-code/"));
  EXPECT_FALSE(fs::exists(child.cwd));
}

}  // namespace
}  // namespace vantor::testing
