// The web page of `vantor http` in a real browser: tests/web/browser_test.js drives headless
// Chromium (Debian's chromium, through playwright-core from build/oracles) against a server on a
// free loopback port. What the page listed as written is held against what the command line
// writes for the same request. The script edits generated files and a description itself, as the
// folders are its arguments, to drive the page's Preview and update. Screenshots of each step stay
// in BUILD/test-artifacts/web.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char kChromium[] = "/usr/bin/chromium";
const std::string kNodeModules = fs::path(VANTOR_NODE_ORACLES).parent_path().string();
const std::string kArtifacts = std::string(VANTOR_BUILD_DIR) + "/test-artifacts/web";

// `vantor http -p 0`: the server takes a free port and prints it. Killed with the test process.
class PickedPortServer {
 public:
  PickedPortServer() = default;
  PickedPortServer(const PickedPortServer&) = delete;
  PickedPortServer& operator=(const PickedPortServer&) = delete;
  ~PickedPortServer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts the server in `cwd` with its output in `log`; the port it printed, or -1 when it did
  // not print one within 10 s.
  int Start(const std::string& cwd, const std::string& log) {
    std::vector<std::string> args = {VANTOR_BINARY, "http", "-p", "0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      if (chdir(cwd.c_str()) != 0) _exit(127);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (pid_ < 0) return -1;
    const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");
    for (auto end = Now() + std::chrono::seconds(10); Now() < end;) {
      std::smatch m;
      const std::string out = Slurp(log);
      if (std::regex_search(out, m, listening)) return std::stoi(m[1]);
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  pid_t pid_ = -1;
};

// The values of the lines of `out` that start with `prefix`.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
  std::vector<std::string> values;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0) values.push_back(line.substr(prefix.size()));
  }
  return values;
}

std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file() && !InRunRecord(e.path()))
      files.insert(fs::relative(e.path(), root).string());
  }
  return files;
}

TEST(WebPageTest, GeneratesThroughTheFormsAndShowsTheModelInABrowser) {
  if (!gotool::HaveTool("node") || !fs::exists(kChromium) ||
      !fs::exists(kNodeModules + "/playwright-core/package.json")) {
    GTEST_SKIP() << "chromium or playwright-core is not installed "
                    "(scripts/install-deps.sh --oracles, scripts/install-node-oracles.sh)";
  }
  TempDir tmp, cwd;
  const std::string root = fs::canonical(tmp.path()).string() + "/";
  const std::string drumes = root + "drumes/", code = root + "code/";
  fs::create_directories(code);
  fs::create_directories(drumes);
  fs::copy(std::string(VANTOR_SOURCE_DIR) + "/examples/drumes/shop", drumes + "shop",
           fs::copy_options::recursive);
  fs::remove_all(kArtifacts);
  fs::create_directories(kArtifacts);

  const std::string log = kArtifacts + "/server.log";
  PickedPortServer server;
  const int port = server.Start(cwd.path(), log);
  ASSERT_GT(port, 0) << Slurp(log);

  const std::string out = gotool::Capture(
      "NODE_PATH='" + kNodeModules + "' node '" VANTOR_SOURCE_DIR "/tests/web/browser_test.js' " +
      "'http://127.0.0.1:" + std::to_string(port) + "/' '" + drumes + "' shop '" + code + "' '" +
      kArtifacts + "'");
  EXPECT_THAT(out, Not(HasSubstr("FAIL"))) << out << "\nscreenshots: " << kArtifacts;
  EXPECT_THAT(out, Not(HasSubstr("[exit status"))) << out;

  // Every step ran and left its screenshot.
  const std::vector<std::string> steps = {"1-opened", "2-folder",   "3-domain", "4-preview",
                                          "5-update", "6-required", "7-model",  "8-method"};
  EXPECT_EQ(Lines(out, "step: "), steps) << out;
  for (const std::string& s : steps) {
    const std::string shot = kArtifacts + "/" + s + ".png";
    EXPECT_TRUE(fs::exists(shot) && fs::file_size(shot) > 0) << shot;
  }

  // The page listed what the command line writes for the same request, and only that is on disk.
  const std::string out_dir = code + "shop/";
  std::set<std::string> listed;
  for (const std::string& p : Lines(out, "listed: ")) {
    EXPECT_EQ(p.rfind(out_dir, 0), 0u) << p;
    listed.insert(p.substr(std::min(p.size(), out_dir.size())));
  }
  TempDir cli_code;
  const std::string cli_root = fs::canonical(cli_code.path()).string() + "/";
  Result r = RunVantor({"gen", "domain", "--mn", "order", "--mt", "entity", "--pf", "pg", "-e",
                        drumes, "-c", cli_root, "-n", "shop"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(listed.empty()) << out;
  EXPECT_EQ(listed, FilesUnder(cli_root + "shop"));
  EXPECT_EQ(FilesUnder(out_dir), listed);
  EXPECT_THAT(FilesUnder(cwd.path()), IsEmpty()) << "written into the server's folder";
}

}  // namespace
}  // namespace vantor::testing
