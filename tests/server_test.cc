// End-to-end tests of `vantor http`: the server runs as a child process on a free loopback port
// and a real HTTP client talks to it. Generation answers are checked against what the command
// line writes for the same request, so the two front ends cannot drift apart.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::string kShop = std::string(VANTOR_SOURCE_DIR) + "/examples/drumes/shop";
constexpr char kJson[] = "application/json";
constexpr char kDomainBody[] =
    R"({"modelName":"order","modelType":"entity","persistenceFramework":"pg"})";

// The path with symlinks resolved: the server names written files by their real paths.
std::string Real(const std::string& path) { return fs::canonical(path).string(); }

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  close(fd);
  return ntohs(addr.sin_port);
}

bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

// The local addresses on which some socket listens on `port`, read from the kernel's tables.
std::set<std::string> ListeningAddresses(int port) {
  std::set<std::string> found;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // column titles
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      size_t colon = local.rfind(':');
      if (state != "0A" || colon == std::string::npos) continue;  // 0A: LISTEN
      if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
      // The kernel prints each 32-bit word of the address in host byte order.
      unsigned char bytes[16] = {};
      size_t words = colon / 8;
      for (size_t w = 0; w < words && w < 4; ++w) {
        uint32_t v = std::stoul(local.substr(8 * w, 8), nullptr, 16);
        std::memcpy(bytes + 4 * w, &v, 4);
      }
      char text[INET6_ADDRSTRLEN] = {};
      inet_ntop(words == 1 ? AF_INET : AF_INET6, bytes, text, sizeof text);
      found.insert(text);
    }
  }
  return found;
}

// A client socket connected to `port` on the loopback address, or -1.
int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// What the server sends on `fd` until it closes the connection (`closed`) or `wait` passes.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds wait, bool* closed) {
  std::string got;
  *closed = false;
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return got;
    char buf[4096];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      *closed = true;
      return got;
    }
    got.append(buf, static_cast<size_t>(n));
  }
}

std::string DescribeExit(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// One `vantor http` child process. It dies with the test process, so a crashed test leaves no
// server behind.
class Server {
 public:
  Server() = default;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts `vantor http -p PORT extra...` in the folder `cwd`, its output going to `log`, and
  // waits until it accepts connections. False when it exits or stays deaf for 10 s.
  bool Start(const std::vector<std::string>& extra, const std::string& cwd,
             const std::string& log) {
    port_ = FreeLoopbackPort();
    if (port_ < 0) return false;
    std::vector<std::string> args = {VANTOR_BINARY, "http", "-p", std::to_string(port_)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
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
    if (pid_ < 0) return false;
    for (auto end = Now() + std::chrono::seconds(10); Now() < end; Pause()) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      if (Accepts(port_)) return true;
    }
    return false;
  }

  // Sends SIGTERM and tells how the process ended.
  std::string Stop() {
    if (pid_ <= 0) return "not running";
    kill(pid_, SIGTERM);
    for (auto end = Now() + std::chrono::seconds(10); Now() < end; Pause()) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return DescribeExit(status);
      }
    }
    return "still running 10 s after SIGTERM";
  }

  int port() const { return port_; }

 private:
  static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

  pid_t pid_ = -1;
  int port_ = -1;
};

// What came back for one request, kept whole so that failures can show it.
struct Answer {
  int status = 0;  // 0: no answer arrived
  std::string error;
  std::string body;
  httplib::Headers headers;
  json envelope;  // discarded when the body is not JSON

  explicit Answer(const httplib::Result& r) {
    if (!r) {
      error = httplib::to_string(r.error());
      envelope = json(json::value_t::discarded);
      return;
    }
    status = r->status;
    body = r->body;
    headers = r->headers;
    envelope = json::parse(body, nullptr, false);
  }
  int code() const {
    return envelope.is_object() && envelope.contains("code") && envelope["code"].is_number_integer()
               ? envelope["code"].get<int>()
               : -1;
  }
  std::string msg() const {
    return envelope.is_object() && envelope.contains("msg") && envelope["msg"].is_string()
               ? envelope["msg"].get<std::string>()
               : "";
  }
  bool has_data() const { return envelope.is_object() && envelope.contains("data"); }
  json data() const { return has_data() ? envelope["data"] : json(); }
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
  }
  std::vector<std::string> FilePaths() const {
    std::vector<std::string> paths;
    json d = data();
    if (!d.is_object() || !d.contains("filePaths") || !d["filePaths"].is_array()) return paths;
    for (const json& p : d["filePaths"]) paths.push_back(p.is_string() ? p.get<std::string>() : "");
    return paths;
  }
  std::string Show() const {
    return status == 0 ? "no answer: " + error
                       : "HTTP " + std::to_string(status) + " " + body.substr(0, 600);
  }
};

// Every regular file under `root`, by relative path, with its bytes.
std::map<std::string, std::string> Files(const std::string& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file() && !InRunRecord(e.path())) {
      files[fs::relative(e.path(), root).string()] = Slurp(e.path());
    }
  }
  return files;
}

// The relative paths whose bytes differ between two trees, or that only one of them has.
std::vector<std::string> Differing(const std::map<std::string, std::string>& a,
                                   const std::map<std::string, std::string>& b) {
  std::vector<std::string> diff;
  for (const auto& [path, bytes] : a) {
    auto it = b.find(path);
    if (it == b.end()) {
      diff.push_back(path + " (first only)");
    } else if (it->second != bytes) {
      diff.push_back(path);
    }
  }
  for (const auto& [path, bytes] : b) {
    if (!a.contains(path)) diff.push_back(path + " (second only)");
  }
  return diff;
}

std::set<std::string> Keys(const std::map<std::string, std::string>& files) {
  std::set<std::string> keys;
  for (const auto& [k, v] : files) keys.insert(k);
  return keys;
}

// The paths relative to `root`; a path outside it is kept whole, so that it shows in a mismatch.
std::set<std::string> RelativeTo(const std::string& root, const std::vector<std::string>& paths) {
  std::set<std::string> rel;
  for (const std::string& p : paths) {
    rel.insert(p.rfind(root, 0) == 0 ? p.substr(root.size()) : p);
  }
  return rel;
}

// The paths a command-line run printed: every line but the formatter notices.
std::vector<std::string> PrintedPaths(const std::string& out) {
  std::vector<std::string> paths;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.rfind("没有可用于此文件:", 0) != 0) paths.push_back(line);
  }
  return paths;
}

// A scratch copy of the bundled example under `drumes`, and an empty code root `code` beside it;
// both are real paths with the trailing separator the headers want.
struct Sandbox {
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  TempDir tmp;
  std::string root = Real(tmp.path()) + "/";
  std::string drumes = root + "drumes/";
  std::string code = root + "code/";

  Sandbox() {
    fs::create_directories(code);
    fs::create_directories(drumes);
    fs::copy(kShop, drumes + "shop", fs::copy_options::recursive);
  }

  // The headers of a generation request; an empty value leaves that header out.
  httplib::Headers Headers(const std::string& name = "shop", bool with_code = true) const {
    httplib::Headers h = {{"X-Drumes-Path", drumes}};
    if (!name.empty()) h.emplace("X-Drume-Name", name);
    if (with_code) h.emplace("X-Code-Path", code);
    return h;
  }

  // `vantor gen SUB args... -e drumes -c code -n shop`.
  Result Cli(std::vector<std::string> args) const {
    args.insert(args.begin(), "gen");
    args.insert(args.end(), {"-e", drumes, "-c", code, "-n", "shop"});
    return RunVantor(args);
  }
};

// One server for the whole suite: the tests also show that one process serves them all in turn.
class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cwd_ = new TempDir;
    logs_ = new TempDir;
    server_ = new Server;
    started_ = server_->Start({}, cwd_->path(), Log());
  }

  static void TearDownTestSuite() {
    if (started_) {
      std::string how = server_->Stop();
      if (how != "exit status 0") ADD_FAILURE() << "after SIGTERM the server ended: " << how;
    }
    delete server_;
    delete logs_;
    delete cwd_;
  }

  void SetUp() override { ASSERT_TRUE(started_) << "vantor http did not start:\n" << Slurp(Log()); }

  static std::string Log() { return logs_->path() + "/server.log"; }

  static httplib::Client Client() {
    httplib::Client c("127.0.0.1", server_->port());
    c.set_connection_timeout(10);
    // Generations wait for each other; a queue of them may take a while on a slow machine.
    c.set_read_timeout(120);
    return c;
  }

  static Answer Get(const std::string& path, const httplib::Headers& headers = {}) {
    return Answer(Client().Get(path, headers));
  }

  static Answer Post(const std::string& path, const httplib::Headers& headers,
                     const std::string& body) {
    return Answer(Client().Post(path, headers, body, kJson));
  }

  static httplib::Headers HelpHeaders(const std::string& drumes, const std::string& name) {
    return {{"X-Drumes-Path", drumes}, {"X-Drume-Name", name}};
  }

  static Server* server_;
  static TempDir* cwd_;  // the server's working folder: nothing may land there
  static TempDir* logs_;
  static bool started_;
};

Server* ServerTest::server_ = nullptr;
TempDir* ServerTest::cwd_ = nullptr;
TempDir* ServerTest::logs_ = nullptr;
bool ServerTest::started_ = false;

void ExpectCors(const Answer& a) {
  const std::pair<const char*, const char*> cors[] = {
      {"Access-Control-Allow-Methods", "OPTIONS,DELETE,POST,GET,PUT,PATCH"},
      {"Access-Control-Allow-Headers", "*"},
      {"Access-Control-Allow-Origin", "*"},
  };
  for (const auto& [name, value] : cors) {
    // Browsers reject a repeated allow-origin, so each header must come exactly once.
    EXPECT_EQ(a.headers.count(name), 1u) << name;
    auto it = a.headers.find(name);
    if (it != a.headers.end()) {
      EXPECT_EQ(it->second, value) << name;
    }
  }
}

// Only the server's own page (or a client that is no browser) drives the writing routes: a POST
// from another origin, or naming another host (DNS rebinding), is refused with 403 and writes
// nothing; reading routes still answer any origin.
TEST_F(ServerTest, WritingRoutesAnswerOnlyTheirOwnPage) {
  Sandbox box;
  const std::string own = "http://127.0.0.1:" + std::to_string(server_->port());
  auto with = [&](httplib::Headers headers, const std::string& name, const std::string& value) {
    headers.erase(name);
    headers.emplace(name, value);
    return headers;
  };
  struct Case {
    std::string header, value;
    int status;
    std::string message;  // how the refusal starts
  } cases[] = {
      {"Origin", "http://attacker.example", 403,
       "来源 http://attacker.example 不能调用写入文件的接口"},
      {"Origin", "null", 403, "来源 null 不能调用"},
      {"Host", "attacker.example:" + std::to_string(server_->port()), 403,
       "请求头Host \"attacker.example:"},
      {"Host", "127.0.0.1:1", 403, "请求头Host \"127.0.0.1:1\" 不是本服务的地址"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header + ": " + c.value);
    Answer a(Client().Post("/tessik/openapi", with(box.Headers(), c.header, c.value),
                           R"({"version":"v2"})", kJson));
    EXPECT_EQ(a.status, c.status) << a.Show();
    EXPECT_EQ(a.code(), 403) << a.Show();
    EXPECT_THAT(a.msg(), ::testing::StartsWith(c.message));
    EXPECT_EQ(a.headers.count("Access-Control-Allow-Origin"), 0u);
  }
  EXPECT_TRUE(Files(box.code).empty());
  // The page's own origin, and a reading route from anywhere.
  Answer mine(Client().Post("/tessik/openapi", with(box.Headers(), "Origin", own),
                            R"({"version":"v2"})", kJson));
  EXPECT_EQ(mine.code(), 0) << mine.Show();
  Answer read(Client().Get("/help/deploy-ways", {{"Origin", "http://attacker.example"}}));
  EXPECT_EQ(read.code(), 0) << read.Show();
  ExpectCors(read);
}

TEST_F(ServerTest, PreflightOfAnyPathIsAnsweredByTheCorsFilterAlone) {
  Sandbox box;
  for (const char* path : {"/tessik/openapi", "/no/such/route"}) {
    SCOPED_TRACE(path);
    Answer a(Client().Options(path, box.Headers()));
    ASSERT_EQ(a.status, 200) << a.Show();
    EXPECT_EQ(a.body, "options support");
    ExpectCors(a);
  }
  // The preflight of a generation path ran no generator.
  EXPECT_TRUE(Files(box.code).empty());

  Answer list = Get("/help/deploy-ways");
  ASSERT_EQ(list.status, 200) << list.Show();
  ExpectCors(list);
}

TEST_F(ServerTest, EnvelopeIsCompactJsonWithSortedKeysAndStatus200ForEveryCode) {
  TempDir empty;
  const httplib::Headers nowhere = HelpHeaders(Real(empty.path()) + "/", "missing");
  struct Case {
    std::string path;
    int code;
    std::string body;  // the whole body; for code 500 its start, as the message names a path
  } cases[] = {
      {"/help/deploy-ways", 0, R"({"code":0,"data":{"deployWays":["k8s"]},"msg":"ok"})"},
      {"/help/service/methods", 501,
       R"({"code":501,"msg":"ServiceName.Required.  ServiceName Can not be empty"})"},
      {"/help/schemas", 500, R"({"code":500,"msg":")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Answer a = Get(c.path, nowhere);
    EXPECT_EQ(a.status, 200) << a.Show();
    EXPECT_EQ(a.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(a.code(), c.code) << a.Show();
    if (c.code == 500) {
      EXPECT_THAT(a.body, StartsWith(c.body));
      EXPECT_FALSE(a.has_data()) << a.Show();
      EXPECT_NE(a.msg(), "");
    } else {
      EXPECT_EQ(a.body, c.body);
    }
  }
}

TEST_F(ServerTest, FixedHelpListsInTheirOrder) {
  struct Case {
    std::string path, key;
    std::vector<std::string> values;
  } cases[] = {
      {"/help/attribute/primitive-types",
       "primitiveTypes",
       {"boolean", "int", "int32", "int64", "uint", "uint32", "uint64", "float32", "float64",
        "string", "datetime", "bytes", "any"}},
      {"/help/domain/types", "domainTypes", {"entity", "valueObject", "domainService"}},
      {"/help/web-frameworks", "webFrameworks", {"beego"}},
      {"/help/persistent-frameworks", "persistentFrameworks", {"pg", "beego"}},
      {"/help/mom-frameworks", "momFrameworks", {"sarama"}},
      {"/help/attribute/types", "attributeTypes", {"primitive", "array", "schema"}},
      {"/help/deploy-ways", "deployWays", {"k8s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Answer a = Get(c.path);
    ASSERT_EQ(a.code(), 0) << a.Show();
    EXPECT_EQ(a.msg(), "ok");
    EXPECT_EQ(a.data(), json({{c.key, c.values}}));
  }
}

TEST_F(ServerTest, FolderHelpListsFollowTheFolderListing) {
  TempDir tmp;
  const std::string root = Real(tmp.path()) + "/";
  // Besides what is listed: attributes/address/deeper is deeper than a group, schemas/drafts is
  // a folder where files are listed, services/readme.md a file where folders are listed, and
  // services/billing has no methods; x/methods is what services/../x/methods would reach.
  const char* const fixture[] = {
      "app/attributes/name.yaml",
      "app/attributes/id.yaml",
      "app/attributes/address/street.yaml",
      "app/attributes/address/deeper/zip.yaml",
      "app/attributes/billing/iban.yaml",
      "app/schemas/user.schema.yaml",
      "app/schemas/account.yaml",
      "app/schemas/notes",
      "app/schemas/drafts/old.yaml",
      "app/services/order/service.yaml",
      "app/services/order/methods/getOrder.yaml",
      "app/services/order/methods/createOrder.yaml",
      "app/services/order/methods/archive/old.yaml",
      "app/services/billing/service.yaml",
      "app/services/readme.md",
      "app/api/http/order.yaml",
      "app/api/http/billing.yaml",
      "app/x/methods/leak.yaml",
  };
  for (const char* rel : fixture) {
    fs::create_directories(fs::path(root + rel).parent_path());
    std::ofstream(root + rel) << "version: v1\n";
  }
  for (const char* dir : {"bare/attributes", "bare/schemas", "bare/services"}) {
    fs::create_directories(root + dir);
  }

  struct Listed {
    std::string path, drumes, name, key;
    json values;
  } listed[] = {
      {"/help/attributes", root, "app", "attributes", json::parse(R"([
         {"groupName": "address", "attributeNames": ["street"]},
         {"groupName": "billing", "attributeNames": ["iban"]},
         {"groupName": "common", "attributeNames": ["id", "name"]}])")},
      {"/help/schemas", root, "app", "schemas", {"account", "notes", "user"}},
      // The folder is the plain concatenation of the two headers.
      {"/help/schemas", root + "ap", "p", "schemas", {"account", "notes", "user"}},
      {"/help/services", root, "app", "services", {"billing", "order"}},
      {"/help/service/methods?serviceName=order",
       root,
       "app",
       "methods",
       {"createOrder", "getOrder"}},
      {"/help/api/http/routers", root, "app", "routers", {"billing", "order"}},
      {"/help/schemas", root, "bare", "schemas", json::array()},
      {"/help/services", root, "bare", "services", json::array()},
      {"/help/attributes", root, "bare", "attributes",
       json::parse(R"([{"groupName": "common", "attributeNames": []}])")},
  };
  for (const Listed& c : listed) {
    SCOPED_TRACE(c.path + " on " + c.drumes + c.name);
    Answer a = Get(c.path, HelpHeaders(c.drumes, c.name));
    ASSERT_EQ(a.code(), 0) << a.Show();
    EXPECT_EQ(a.msg(), "ok");
    EXPECT_EQ(a.data(), json({{c.key, c.values}}));
  }

  struct Refused {
    std::string path, name;
    int code;
  } refused[] = {
      {"/help/service/methods", "app", 501},
      {"/help/service/methods?serviceName=", "app", 501},
      {"/help/service/methods?serviceName=billing", "app", 500},
      {"/help/service/methods?serviceName=..%2Fx", "app", 501},
      {"/help/api/http/routers", "bare", 500},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.path + " on " + c.name);
    Answer a = Get(c.path, HelpHeaders(root, c.name));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.code(), c.code) << a.Show();
    EXPECT_NE(a.msg(), "");
    EXPECT_FALSE(a.has_data()) << a.Show();
  }
  EXPECT_EQ(Get("/help/service/methods", HelpHeaders(root, "app")).msg(),
            "ServiceName.Required.  ServiceName Can not be empty");
}

// Writes `files` (relative path, text) under `root`.
void WriteTree(const std::string& root,
               const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [rel, text] : files) {
    fs::create_directories(fs::path(root + rel).parent_path());
    std::ofstream(root + rel) << text;
  }
}

// A folder whose file names are not simply the names of what they describe: a schema in a .yml
// file, a service folder and method files named otherwise than the service and methods, an HTTP
// API named by its file, and a service folder without methods before the one with them.
const std::vector<std::pair<std::string, std::string>> kBilling = {
    {"billing/project.yaml", "version: v1\nkind: Project\nmetadata:\n  name: billing\n"},
    {"billing/schemas/audit.yaml",
     "version: v1\nkind: Schema\nmetadata:\n  name: audit\n  attributes:\n  - name: createdBy\n"},
    {"billing/schemas/money.yml", R"(version: v1
kind: Schema
metadata:
  name: money
  attributes:
  - name: amount
    required: true
    type:
      primitive: float64
)"},
    {"billing/schemas/line.yaml",
     "version: v1\nkind: Schema\nmetadata:\n  name: line\n  attributes:\n  - name: sku\n"},
    {"billing/schemas/invoice.yaml", R"(version: v1
kind: Schema
metadata:
  name: invoice
  attributes:
  - name: id
    required: true
    type:
      primitive: int64
  - name: lines
    type:
      array: line
  - name: total
    type:
      schema: money
  combines:
  - name: audit
)"},
    {"billing/services/aaa-draft/service.yaml",
     "version: v1\nkind: Service\nmetadata:\n  name: draft\n"},
    {"billing/services/billing-svc/service.yaml",
     "version: v1\nkind: Service\nmetadata:\n  name: billing\n"},
    {"billing/services/billing-svc/methods/charge.yml", R"(version: v1
kind: Method
metadata:
  name: chargeCard
  type: command
  payload:
  - name: invoiceId
    required: true
    type:
      primitive: int64
  result:
  - name: invoice
    type:
      schema: invoice
)"},
    {"billing/services/billing-svc/methods/show.yaml", R"(version: v1
kind: Method
metadata:
  name: getInvoice
  type: query
  payload:
  - name: invoiceId
    type:
      primitive: int64
)"},
    {"billing/api/http/payments.yml", R"(version: v1
kind: HttpApi
metadata:
  service: billing
  path: /payments
  endpoints:
  - method: chargeCard
    route:
      post: /{invoiceId}/charge
  - method: getInvoice
    route:
      get: /{invoiceId}
)"},
};

// The items of a model list by name, each reduced to the given keys.
std::map<std::string, json> ByName(const json& items, const std::vector<std::string>& keys) {
  std::map<std::string, json> out;
  if (!items.is_array()) return out;
  for (const json& item : items) {
    json kept = json::object();
    for (const std::string& k : keys) kept[k] = item.value(k, json());
    out[item.value("name", "")] = kept;
  }
  return out;
}

TEST_F(ServerTest, ModelNamesEachItemWithItsDescriptionFile) {
  TempDir tmp;
  const std::string root = Real(tmp.path()) + "/";
  WriteTree(root, kBilling);
  Answer a = Get("/model", HelpHeaders(root, "billing"));
  ASSERT_EQ(a.code(), 0) << a.Show();
  ExpectCors(a);
  json model = a.data();  // not const: a missing key reads as null, not as a crash

  // Schemas come in the order of their files; members of a combined schema follow the own ones.
  std::vector<std::string> order;
  for (json& s : model["schemas"]) order.push_back(s.value("name", ""));
  EXPECT_EQ(order, (std::vector<std::string>{"audit", "invoice", "line", "money"}));
  const json none = json::array();
  EXPECT_EQ(ByName(model["schemas"], {"file", "nests", "combines"}),
            (std::map<std::string, json>{
                {"audit", {{"file", "schemas/audit.yaml"}, {"nests", none}, {"combines", none}}},
                {"invoice",
                 {{"file", "schemas/invoice.yaml"},
                  {"nests", json::array({"line", "money"})},
                  {"combines", json::array({"audit"})}}},
                {"line", {{"file", "schemas/line.yaml"}, {"nests", none}, {"combines", none}}},
                {"money", {{"file", "schemas/money.yml"}, {"nests", none}, {"combines", none}}},
            }));
  for (json& s : model["schemas"]) {
    if (s["name"] != "invoice") continue;
    json attributes = json::array();
    for (json& m : s["attributes"]) {
      attributes.push_back({m["name"], m["type"], m["required"], m["schemas"]});
    }
    EXPECT_EQ(attributes, json::parse(R"([["id", "int64", true, []],
                                          ["lines", "array<line>", false, ["line"]],
                                          ["total", "money", false, ["money"]],
                                          ["createdBy", "string", false, []]])"));
  }

  // The service folder without methods is not a service of the model, and does not shift the
  // files of the one after it.
  ASSERT_TRUE(model["services"].is_array() && model["services"].size() == 1u) << a.Show();
  json service = model["services"][0];
  EXPECT_EQ(service["name"], "billing");
  EXPECT_EQ(service["file"], "services/billing-svc/service.yaml");
  EXPECT_EQ(
      ByName(service["methods"], {"type", "file"}),
      (std::map<std::string, json>{
          {"chargeCard",
           {{"type", "command"}, {"file", "services/billing-svc/methods/charge.yml"}}},
          {"getInvoice", {{"type", "query"}, {"file", "services/billing-svc/methods/show.yaml"}}},
      }));
  for (json& m : service["methods"]) {
    if (m["name"] != "chargeCard") continue;
    EXPECT_EQ(m["payload"], json::parse(R"([{"name": "invoiceId", "type": "int64",
        "required": true, "description": "", "schemas": []}])"));
    EXPECT_EQ(m["result"], json::parse(R"([{"name": "invoice", "type": "invoice",
        "required": false, "description": "", "schemas": ["invoice"]}])"));
  }

  EXPECT_EQ(model["httpServices"], json::parse(R"([{
      "name": "payments", "service": "billing", "file": "api/http/payments.yml",
      "paths": ["/payments"],
      "routes": [
        {"method": "chargeCard", "verb": "POST", "path": "/payments/{invoiceId}/charge"},
        {"method": "getInvoice", "verb": "GET", "path": "/payments/{invoiceId}"}]}])"));
}

// The model route reads the folder as a generation does: a folder that does not read answers the
// message the command line prints for it, and a missing folder name is refused.
TEST_F(ServerTest, ModelOfAFolderThatDoesNotReadAnswersTheRunsError) {
  TempDir tmp;
  const std::string root = Real(tmp.path()) + "/";
  WriteTree(root, kBilling);
  // A method that refers to an attribute file that is not there.
  WriteTree(root, {{"billing/services/billing-svc/methods/refund.yaml",
                    "version: v1\nkind: Method\nmetadata:\n  name: refund\n  type: command\n"
                    "  payload:\n  - ref: nowhere\n"}});
  TempDir code;
  Result r = RunVantor(
      {"gen", "openapi", "--ov", "v2", "-e", root, "-c", Real(code.path()) + "/", "-n", "billing"});
  ASSERT_EQ(r.status, 1) << r.out;
  ASSERT_NE(r.err, "");
  Answer a = Get("/model", HelpHeaders(root, "billing"));
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.code(), 500) << a.Show();
  EXPECT_EQ(a.msg(), r.err);
  EXPECT_FALSE(a.has_data()) << a.Show();

  Answer unnamed = Get("/model", {{"X-Drumes-Path", root}});
  EXPECT_EQ(unnamed.code(), 501) << unnamed.Show();
  EXPECT_THAT(unnamed.msg(), HasSubstr("X-Drume-Name"));
  Answer escaping = Get("/model", HelpHeaders(root + "billing/", ".."));
  EXPECT_EQ(escaping.code(), 501) << escaping.Show();
}

// The page is built into the binary: the server, started in an empty folder, serves the files of
// web/ byte for byte with their content types, and the API beside them is unchanged.
TEST_F(ServerTest, ServesTheWebPageFromTheBinary) {
  struct Case {
    std::string path, file, type;
  } cases[] = {
      {"/", "index.html", "text/html; charset=utf-8"},
      {"/index.html", "index.html", "text/html; charset=utf-8"},
      {"/app.js", "app.js", "text/javascript; charset=utf-8"},
      {"/style.css", "style.css", "text/css; charset=utf-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Answer a = Get(c.path);
    ASSERT_EQ(a.status, 200) << a.Show();
    EXPECT_EQ(a.header("Content-Type"), c.type);
    EXPECT_EQ(a.body, Slurp(std::string(VANTOR_SOURCE_DIR) + "/web/" + c.file));
    ExpectCors(a);
  }
  // A file name's dot is not a pattern: no other path reaches a page file.
  for (const char* path : {"/appXjs", "/style.css.map", "/web/app.js"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Get(path).status, 404);
  }
  Answer posted(Client().Post("/", "{}", kJson));
  EXPECT_TRUE(posted.status == 404 || posted.status == 405) << posted.Show();
}

// A request is refused with 501 saying why, writing nothing: the first missing required field,
// a body the route cannot read (never read as "no options": malformed JSON, a body that is not an
// object, a key the route does not take, a value of another type) or a value an option does not
// allow.
TEST_F(ServerTest, RefusedRequestsAnswer501SayingWhyAndWriteNothing) {
  Sandbox box;
  const auto before = Files(box.root);
  auto Required = [](const std::string& field) {
    return field + ".Required.  " + field + " Can not be empty";
  };
  struct Case {
    std::string path, body, message;  // message: how the answer's message starts
  } cases[] = {
      {"/korvo/domain", "{}", Required("ModelName")},
      {"/korvo/domain", R"({"modelName":"order"})", Required("ModelType")},
      // Keys match whatever their letter case: the model name counts, the type is missing.
      {"/korvo/domain", R"({"MODELNAME":"order"})", Required("ModelType")},
      // A null value is an empty one.
      {"/korvo/domain", R"({"modelName":null,"modelType":"entity"})", Required("ModelName")},
      {"/korvo/service", R"({"serviceName":"order"})", Required("ParentModuleName")},
      {"/korvo/api/http", R"({"routeName":"order"})", Required("ServiceParentModuleName")},
      {"/korvo/api/http", R"({"serviceParentModuleName":"order"})", Required("RouteName")},
      {"/tessik/openapi", "{}", Required("Version")},
      {"/tessik/openapi", "", Required("Version")},
      {"/drume-dsl/attribute", R"({"attributeDescription":"x"})", Required("AttributeName")},
      {"/drume-dsl/service", R"({"serviceName":"product"})", Required("MethodName")},
      {"/drume-dsl/api", R"({"serviceName":"order"})", Required("ApiName")},
      {"/drume-dsl/api", R"({"apiName":"order","isBaseCurd":true})", Required("ServiceName")},
      // Bodies the route cannot read.
      {"/drume-dsl/schema", "schemaName=product", "请求体不是合法的JSON："},
      {"/korvo/domain", R"({"modelName":"order",)", "请求体不是合法的JSON："},
      {"/drume-dsl/schema", R"(["product"])", "请求体必须是JSON对象"},
      {"/drume-dsl/schema", R"("product")", "请求体必须是JSON对象"},
      {"/drume-dsl/attribute", R"({"attributeName":"x","attributeFolderName":"sub"})",
       "未知的字段 attributeFolderName：此接口的字段有 folderName, attributeName, "
       "attributeDescription, attributeTypeKey, attributeTypeValue"},
      {"/korvo/domain", R"({"modelName":5,"modelType":"entity"})",
       "字段 ModelName 的值必须是字符串"},
      {"/drume-dsl/schema", R"({"schemaName":["product"]})", "字段 SchemaName 的值必须是字符串"},
      {"/drume-dsl/schema", R"({"schemaName":"p","attributeRefs":"orderId"})",
       "字段 AttributeRefs 的值必须是字符串数组"},
      {"/drume-dsl/schema", R"({"schemaName":"p","attributeRefs":["orderId",1]})",
       "字段 AttributeRefs 的值必须是字符串数组"},
      {"/drume-dsl/api", R"({"apiName":"a","serviceName":"s","isBaseCurd":"yes"})",
       "字段 IsBaseCurd 的值必须是true 或 false"},
      {"/drume-dsl/schema", R"({"schemaName":"p","templates":true})",
       "字段 Templates 的值必须是字符串"},
      {"/korvo/domain", R"({"modelName":"order","modelType":"entity","templates":"no-such"})",
       "模板文件夹不存在：no-such"},
      {"/korvo/api/http",
       R"({"serviceParentModuleName":"order","routeName":"order","webFramework":"gin"})",
       "webFramework 的值 \"gin\" 无效：可选的值只有 beego（或不给出）"},
      {"/korvo/project", R"({"deployWay":"docker"})", "deployWay 的值 \"docker\" 无效"},
      {"/tessik/openapi", R"({"version":"v2","diff":true})",
       "diff 只能和 dryRun 或 check 一起使用"},
      {"/tessik/openapi", R"({"version":"v2","update":"yes"})",
       "字段 Update 的值必须是true 或 false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    Answer a = Post(c.path, box.Headers(), c.body);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.code(), 501) << a.Show();
    EXPECT_THAT(a.msg(), ::testing::StartsWith(c.message));
    EXPECT_FALSE(a.has_data()) << a.Show();
  }
  EXPECT_THAT(Differing(Files(box.root), before), IsEmpty());
}

// The regeneration modes through a route: a preview with diffs writes nothing, an update merges
// the description's change into a file edited by hand, and a check then finds nothing to do.
TEST_F(ServerTest, RegenerationModesThroughTheRoutes) {
  Sandbox box;
  const std::string body =
      R"({"modelName":"order","modelType":"entity","persistenceFramework":"pg")";
  ASSERT_EQ(Post("/korvo/domain", box.Headers(), body + "}").code(), 0);
  const std::string entity = box.code + "shop/pkg/domain/order.go";
  const std::string hand =
      "\n// IsPaid is written by hand.\nfunc (order *Order) IsPaid() bool { return order.Paid }\n";
  std::ofstream(entity, std::ios::app) << hand;
  std::string schema = Slurp(box.drumes + "shop/schemas/order.yaml");
  schema.replace(schema.find("  - name: paid\n"), 0,
                 "  - name: note\n    type:\n      primitive: string\n");
  std::ofstream(box.drumes + "shop/schemas/order.yaml", std::ios::trunc) << schema;
  const auto before = Files(box.root);

  Answer preview = Post("/korvo/domain", box.Headers(), body + R"(,"dryRun":true,"diff":true})");
  ASSERT_EQ(preview.code(), 0) << preview.Show();
  const json data = preview.data();
  EXPECT_EQ(data["filePaths"], json::array());
  bool merged = false;
  for (const json& change : data["changes"]) {
    if (change["path"] != entity) continue;
    merged = change["action"] == "merged";
    EXPECT_THAT(change["diff"].get<std::string>(), HasSubstr("\n+\tNote "));
    EXPECT_THAT(change["diff"].get<std::string>(), HasSubstr("`json:\"note\"`\n"));
  }
  EXPECT_TRUE(merged) << preview.Show();
  EXPECT_THAT(Differing(Files(box.root), before), IsEmpty());

  Answer update = Post("/korvo/domain", box.Headers(), body + R"(,"update":true})");
  ASSERT_EQ(update.code(), 0) << update.Show();
  EXPECT_EQ(update.data()["status"], 0);
  EXPECT_THAT(update.data()["filePaths"], ::testing::Contains(entity));
  EXPECT_THAT(Slurp(entity), HasSubstr("`json:\"note\"`"));
  EXPECT_THAT(Slurp(entity), HasSubstr(hand));

  Answer check = Post("/korvo/domain", box.Headers(), body + R"(,"check":true})");
  EXPECT_EQ(check.data()["status"], 0) << check.Show();
  EXPECT_EQ(check.data()["changes"], json::array()) << check.Show();
}

// Each route on the bundled example, in an order in which every description file written reads
// back in the next run: the files land once, are listed sorted and absolute, and a second
// identical call lists nothing.
TEST_F(ServerTest, EveryGenerationRouteWritesItsFilesOnce) {
  Sandbox box;
  const std::string code_out = box.code + "shop/";
  const std::string drume_out = box.drumes + "shop/";
  const auto example = Keys(Files(drume_out));
  struct Route {
    std::string path, body;
    bool writes_code;   // else it writes description files and needs no X-Code-Path
    std::string lists;  // one file the call must list, relative to its output folder
  } routes[] = {
      {"/korvo/project",
       R"({"webFramework":"beego","persistenceFramework":"pg","momFramework":"sarama","deployWay":"k8s"})",
       true, "main.go"},
      {"/korvo/domain", kDomainBody, true, "pkg/domain/order.go"},
      {"/korvo/service", R"({"serviceName":"order","parentModuleName":"order"})", true,
       "pkg/application/order/command/create_order.go"},
      {"/korvo/api/http",
       R"({"serviceParentModuleName":"order","routeName":"order","webFramework":"beego"})", true,
       "pkg/port/beego/controllers/order_controller.go"},
      {"/tessik/openapi", R"({"version":"v2"})", true, "document/openapi/swagger.yaml"},
      {"/drume-dsl/attribute",
       R"({"attributeName":"productId","attributeDescription":"商品编号","attributeTypeKey":"primitive","attributeTypeValue":"int64"})",
       false, "attributes/productId.yaml"},
      {"/drume-dsl/attribute",
       R"({"folderName":"goods","attributeName":"price","attributeDescription":"单价","attributeTypeKey":"primitive","attributeTypeValue":"float64"})",
       false, "attributes/goods/price.yaml"},
      {"/drume-dsl/schema",
       R"({"schemaName":"product","schemaDescription":"商品","attributeRefs":["productId","price"]})",
       false, "schemas/product.yaml"},
      {"/drume-dsl/service",
       R"({"serviceName":"product","serviceDescription":"商品服务","methodName":"CURD","methodDescription":"商品","methodType":"c"})",
       false, "services/product/methods/createProduct.yaml"},
      {"/drume-dsl/api",
       R"({"apiType":"http","apiName":"product","serviceName":"product","isBaseCurd":true})", false,
       "api/http/product.yaml"},
  };
  std::set<std::string> listed_code, listed_drume;
  for (const Route& r : routes) {
    SCOPED_TRACE(r.path + " " + r.body);
    const std::string& out = r.writes_code ? code_out : drume_out;
    Answer first = Post(r.path, box.Headers("shop", r.writes_code), r.body);
    ASSERT_EQ(first.code(), 0) << first.Show();
    EXPECT_EQ(first.msg(), "ok");
    std::vector<std::string> paths = first.FilePaths();
    ASSERT_FALSE(paths.empty()) << first.Show();
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end())) << first.Show();
    for (const std::string& p : paths) {
      EXPECT_THAT(p, StartsWith(out));
      EXPECT_TRUE(fs::is_regular_file(p)) << p;
    }
    std::set<std::string> rel = RelativeTo(out, paths);
    EXPECT_EQ(rel.count(r.lists), 1u) << first.Show();
    (r.writes_code ? listed_code : listed_drume).insert(rel.begin(), rel.end());

    Answer again = Post(r.path, box.Headers("shop", r.writes_code), r.body);
    EXPECT_EQ(again.code(), 0) << again.Show();
    const json data = again.data();
    EXPECT_EQ(data["filePaths"], json::array()) << again.Show();
    EXPECT_EQ(data["status"], 0) << again.Show();
    // Files the first call wrote are named as left alone, with the reason (a file that grows by
    // appended sections has nothing to add and is not named).
    ASSERT_FALSE(data["changes"].empty()) << again.Show();
    for (const json& change : data["changes"]) {
      EXPECT_EQ(change["action"], "kept") << change;
      EXPECT_THAT(paths, ::testing::Contains(change["path"].get<std::string>())) << change;
    }
  }
  // Every file on disk was listed by the call that wrote it.
  EXPECT_EQ(Keys(Files(code_out)), listed_code);
  std::set<std::string> drume_files = example;
  drume_files.insert(listed_drume.begin(), listed_drume.end());
  EXPECT_EQ(Keys(Files(drume_out)), drume_files);

  // The extended description folder reads back: its document has the new API.
  TempDir other;
  httplib::Headers headers = box.Headers();
  headers.erase("X-Code-Path");
  headers.emplace("X-Code-Path", Real(other.path()) + "/");
  Answer doc = Post("/tessik/openapi", headers, R"({"version":"v2"})");
  ASSERT_EQ(doc.code(), 0) << doc.Show();
  ASSERT_EQ(doc.FilePaths().size(), 1u) << doc.Show();
  EXPECT_THAT(Slurp(doc.FilePaths()[0]), HasSubstr("/products"));
}

// The same request through the command line and through the service writes the same bytes and
// names the same files.
TEST_F(ServerTest, ServiceWritesWhatTheCommandLineWrites) {
  struct Case {
    std::string path, body;
    std::vector<std::string> cli;
  } cases[] = {
      {"/korvo/domain", kDomainBody, {"domain", "--mn", "order", "--mt", "entity", "--pf", "pg"}},
      // Keys in any letter case.
      {"/korvo/domain",
       R"({"MODELNAME":"order","modeltype":"entity","PersistenceFramework":"pg"})",
       {"domain", "--mn", "order", "--mt", "entity", "--pf", "pg"}},
      // A null value is an optional field not given.
      {"/korvo/domain",
       R"({"modelName":"order","modelType":"entity","persistenceFramework":null})",
       {"domain", "--mn", "order", "--mt", "entity"}},
      // No required field: an empty body runs with four empty options.
      {"/korvo/project", "", {"go-project", "--dw", ""}},
      {"/korvo/service",
       R"({"serviceName":"order","parentModuleName":"order"})",
       {"service", "--sn", "order", "--pn", "order"}},
      {"/tessik/openapi", R"({"version":"v2"})", {"openapi", "--ov", "v2"}},
      {"/drume-dsl/schema",
       R"({"schemaName":"product","schemaDescription":"商品","attributeRefs":["orderId"],"attributeNames":["sku"]})",
       {"drume-dsl-schema", "--sn", "product", "--sd", "商品", "--ars", "orderId", "--ans", "sku"}},
      {"/drume-dsl/attribute",
       R"({"folderName":"goods","attributeName":"price","attributeDescription":"单价","attributeTypeKey":"primitive","attributeTypeValue":"float64"})",
       {"drume-dsl-attribute", "--afn", "goods", "--an", "price", "--ad", "单价", "--atk",
        "primitive", "--atv", "float64"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    Sandbox rest, cli;
    Answer a = Post(c.path, rest.Headers(), c.body);
    ASSERT_EQ(a.code(), 0) << a.Show();
    ASSERT_FALSE(a.FilePaths().empty()) << a.Show();
    Result r = cli.Cli(c.cli);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RelativeTo(rest.root, a.FilePaths()), RelativeTo(cli.root, PrintedPaths(r.out)));
    EXPECT_THAT(Differing(Files(rest.root), Files(cli.root)), IsEmpty());
  }
}

TEST_F(ServerTest, GenerationPathsAnswerOnlyPost) {
  Sandbox box;
  const httplib::Headers headers = box.Headers();
  const std::pair<std::string, std::string> routes[] = {
      {"/tessik/openapi", R"({"version":"v2"})"},
      {"/korvo/domain", kDomainBody},
      {"/drume-dsl/attribute", R"({"attributeName":"price"})"},
  };
  for (const auto& [path, body] : routes) {
    httplib::Client c = Client();
    const std::pair<const char*, httplib::Result> answers[] = {
        {"GET", c.Get(path, headers)},
        {"PUT", c.Put(path, headers, body, kJson)},
        {"DELETE", c.Delete(path, headers, body, kJson)},
        {"PATCH", c.Patch(path, headers, body, kJson)},
    };
    for (const auto& [method, result] : answers) {
      SCOPED_TRACE(method + (" " + path));
      Answer a(result);
      EXPECT_TRUE(a.status == 404 || a.status == 405) << a.Show();
      EXPECT_NE(a.code(), 0) << a.Show();
    }
  }
  EXPECT_TRUE(Files(box.code).empty());
  EXPECT_THAT(Differing(Files(box.drumes + "shop"), Files(kShop)), IsEmpty());
}

// Missing headers and names that would leave the folder they name are refused before anything
// is written. Each would-be target exists, so a request that got through would write or list.
TEST_F(ServerTest, BadHeadersAndEscapingNamesAreRefusedBeforeWriting) {
  Sandbox box;
  // What X-Drume-Name "../x" reaches: a readable description folder beside the root.
  fs::copy(kShop, box.root + "x", fs::copy_options::recursive);
  struct Case {
    std::string path, body;
    std::string name = "shop";  // X-Drume-Name; empty leaves it out
    bool with_code = true;
    std::string names = {};  // what the message must name
  } cases[] = {
      {.path = "/korvo/domain", .body = kDomainBody, .name = "", .names = "X-Drume-Name"},
      {.path = "/drume-dsl/schema",
       .body = R"({"schemaName":"product"})",
       .name = "",
       .names = "X-Drume-Name"},
      {.path = "/tessik/openapi",
       .body = R"({"version":"v2"})",
       .with_code = false,
       .names = "X-Code-Path"},
      {.path = "/korvo/project", .body = "", .with_code = false, .names = "X-Code-Path"},
      {.path = "/korvo/domain", .body = kDomainBody, .name = "../x"},
      {.path = "/drume-dsl/attribute", .body = R"({"attributeName":"price"})", .name = "../x"},
      {.path = "/korvo/domain", .body = R"({"modelName":"../x","modelType":"entity"})"},
      {.path = "/korvo/domain",
       .body = R"({"modelName":"order","modelType":"entity","parentPath":"../../x"})"},
      {.path = "/drume-dsl/attribute", .body = R"({"attributeName":"../x"})"},
      {.path = "/drume-dsl/attribute", .body = R"({"attributeName":"price","folderName":".."})"},
      {.path = "/drume-dsl/schema", .body = R"({"schemaName":"a/b"})"},
      {.path = "/drume-dsl/api",
       .body = R"({"apiName":"..","serviceName":"order","isBaseCurd":true})"},
      {.path = "/drume-dsl/service", .body = R"({"serviceName":"../x","methodName":"ping"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body + " X-Drume-Name=" + c.name +
                 (c.with_code ? "" : " without X-Code-Path"));
    const auto before = Files(box.root);
    const auto cwd_before = Files(cwd_->path());
    Answer a = Post(c.path, box.Headers(c.name, c.with_code), c.body);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.code(), 501) << a.Show();
    EXPECT_NE(a.msg(), "");
    if (!c.names.empty()) {
      EXPECT_THAT(a.msg(), HasSubstr(c.names));
    }
    EXPECT_FALSE(a.has_data()) << a.Show();
    EXPECT_THAT(Differing(Files(box.root), before), IsEmpty());
    // Without X-Code-Path a relative output folder would land in the server's working folder.
    EXPECT_THAT(Differing(Files(cwd_->path()), cwd_before), IsEmpty());
  }
}

// The documented limit holds whatever the content type (a form's body is held to no smaller
// one), and what the server refuses by itself is answered in the envelope too.
TEST_F(ServerTest, BodiesUpToOneMebibyteAreTakenWhateverTheirTypeAndRefusalsAreEnvelopes) {
  std::string body = R"({"version":"v2"})";
  body.resize(1 << 20, ' ');
  for (const char* type : {kJson, "application/x-www-form-urlencoded", "text/plain"}) {
    SCOPED_TRACE(type);
    Sandbox fits, over;
    Answer at_limit(Client().Post("/tessik/openapi", fits.Headers(), body, type));
    EXPECT_EQ(at_limit.code(), 0) << at_limit.Show();
    EXPECT_FALSE(Files(fits.code).empty());

    Answer beyond(Client().Post("/tessik/openapi", over.Headers(), body + ' ', type));
    EXPECT_EQ(beyond.status, 413) << beyond.Show();
    EXPECT_EQ(beyond.code(), 501) << beyond.Show();
    EXPECT_THAT(beyond.msg(), HasSubstr("1048576"));
    EXPECT_TRUE(Files(over.code).empty());
  }
  Answer nowhere = Get("/no/such/route");
  EXPECT_EQ(nowhere.status, 404);
  EXPECT_EQ(nowhere.code(), 501) << nowhere.Show();
  EXPECT_EQ(nowhere.header("Content-Type"), "application/json; charset=utf-8");
}

// A failing run answers the message the command line prints for the same request, and the
// service keeps generating afterwards: no lock or model of the failed run is left behind.
TEST_F(ServerTest, DriverErrorsAnswer500AndServingGoesOn) {
  Sandbox box;
  struct Case {
    std::string path, body, name;
    std::vector<std::string> cli;
  } cases[] = {
      {"/korvo/service",
       R"({"serviceName":"nosuch","parentModuleName":"nosuch"})",
       "shop",
       {"gen", "service", "--sn", "nosuch", "--pn", "nosuch"}},
      {"/korvo/domain",
       R"({"modelName":"nobody","modelType":"valueObject"})",
       "shop",
       {"gen", "domain", "--mn", "nobody", "--mt", "valueObject"}},
      {"/tessik/openapi", R"({"version":"v2"})", "nosuch", {"gen", "openapi", "--ov", "v2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    std::vector<std::string> args = c.cli;
    args.insert(args.end(), {"-e", box.drumes, "-c", box.code, "-n", c.name});
    Result r = RunVantor(args);
    ASSERT_EQ(r.status, 1);
    ASSERT_NE(r.err, "");

    Answer a = Post(c.path, box.Headers(c.name), c.body);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.code(), 500) << a.Show();
    EXPECT_EQ(a.msg(), r.err);
    EXPECT_FALSE(a.has_data()) << a.Show();

    EXPECT_EQ(Get("/help/deploy-ways").code(), 0);
  }
  Answer good = Post("/tessik/openapi", box.Headers(), R"({"version":"v2"})");
  EXPECT_EQ(good.code(), 0) << good.Show();
  EXPECT_EQ(good.FilePaths().size(), 1u) << good.Show();
}

// Fifty clients at once: half generate, each into its own code root, half ask help lists. No
// answer is lost or mixed with another's, and every output is what the command line writes.
TEST_F(ServerTest, FiftyClientsAtOnceEachGetTheirOwnAnswer) {
  Sandbox box;
  struct Kind {
    std::string path, body;
    std::vector<std::string> cli;
    // What the command line writes for the same request, by relative path.
    std::map<std::string, std::string> files = {};
  } kinds[] = {
      {"/korvo/domain", kDomainBody, {"domain", "--mn", "order", "--mt", "entity", "--pf", "pg"}},
      {"/tessik/openapi", R"({"version":"v2"})", {"openapi", "--ov", "v2"}},
  };
  for (Kind& k : kinds) {
    Sandbox ref;
    Result r = ref.Cli(k.cli);
    ASSERT_EQ(r.status, 0) << r.err;
    k.files = Files(ref.code + "shop");
    ASSERT_FALSE(k.files.empty());
  }
  const std::string help_paths[] = {"/help/schemas", "/help/attributes", "/help/services",
                                    "/help/attribute/primitive-types"};
  std::map<std::string, std::string> help_bodies;  // asked one at a time first
  for (const std::string& p : help_paths) {
    Answer a = Get(p, box.Headers());
    ASSERT_EQ(a.code(), 0) << a.Show();
    help_bodies[p] = a.body;
  }

  constexpr int kClients = 50;
  std::vector<std::unique_ptr<TempDir>> code_roots;
  for (int i = 0; i < kClients; ++i) code_roots.push_back(std::make_unique<TempDir>());
  std::vector<std::string> roots;
  for (const auto& t : code_roots) roots.push_back(Real(t->path()) + "/");
  auto kind_of = [&](int i) -> const Kind& { return kinds[(i / 2) % 2]; };
  auto help_of = [&](int i) -> const std::string& { return help_paths[(i / 2) % 4]; };

  std::vector<std::unique_ptr<Answer>> answers(kClients);
  std::latch go(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      httplib::Client c = Client();
      httplib::Headers headers = {
          {"X-Drumes-Path", box.drumes}, {"X-Drume-Name", "shop"}, {"X-Code-Path", roots[i]}};
      go.arrive_and_wait();
      answers[i] = std::make_unique<Answer>(
          i % 2 == 0 ? c.Post(kind_of(i).path, headers, kind_of(i).body, kJson)
                     : c.Get(help_of(i), headers));
    });
  }
  for (auto& t : clients) t.join();

  for (int i = 0; i < kClients; ++i) {
    const Answer& a = *answers[i];
    if (i % 2 == 1) {
      SCOPED_TRACE("client " + std::to_string(i) + " " + help_of(i));
      EXPECT_EQ(a.status, 200) << a.Show();
      EXPECT_EQ(a.body, help_bodies[help_of(i)]);
      EXPECT_TRUE(Files(roots[i]).empty());
      continue;
    }
    const Kind& k = kind_of(i);
    SCOPED_TRACE("client " + std::to_string(i) + " " + k.path);
    ASSERT_EQ(a.code(), 0) << a.Show();
    const std::string out = roots[i] + "shop/";
    for (const std::string& p : a.FilePaths()) EXPECT_THAT(p, StartsWith(out));
    EXPECT_EQ(RelativeTo(out, a.FilePaths()), Keys(k.files));
    EXPECT_THAT(Differing(Files(out), k.files), IsEmpty());
    EXPECT_EQ(Files(roots[i]).size(), k.files.size()) << "files beside " << out;
  }
}

// A front end served elsewhere may drive the writing routes once allowed by name.
TEST(ServerProcessTest, AllowOriginLetsANamedFrontEndWrite) {
  TempDir cwd, logs, code;
  const std::string log = logs.path() + "/server.log";
  Server server;
  ASSERT_TRUE(server.Start({"--allow-origin", "http://localhost:3000"}, cwd.path(), log))
      << Slurp(log);
  httplib::Client client("127.0.0.1", server.port());
  const std::string drumes = std::string(VANTOR_SOURCE_DIR) + "/examples/drumes/";
  auto post = [&](const std::string& origin) {
    return Answer(client.Post("/tessik/openapi",
                              {{"X-Drumes-Path", drumes},
                               {"X-Drume-Name", "shop"},
                               {"X-Code-Path", code.path() + "/"},
                               {"Origin", origin}},
                              R"({"version":"v2"})", "application/json"));
  };
  Answer other = post("http://localhost:4000");
  EXPECT_EQ(other.code(), 403) << other.Show();
  Answer preflight(client.Options("/tessik/openapi", {{"Origin", "http://localhost:3000"},
                                                      {"Access-Control-Request-Method", "POST"}}));
  EXPECT_EQ(preflight.status, 200);
  EXPECT_EQ(preflight.headers.find("Access-Control-Allow-Origin")->second, "http://localhost:3000");
  Answer allowed = post("http://localhost:3000");
  EXPECT_EQ(allowed.code(), 0) << allowed.Show();
  EXPECT_EQ(allowed.headers.find("Access-Control-Allow-Origin")->second, "http://localhost:3000");
  EXPECT_TRUE(std::filesystem::exists(code.path() + "/shop/document/openapi/swagger.yaml"));
  EXPECT_EQ(server.Stop(), "exit status 0") << Slurp(log);
}

// SIGTERM stops the server whenever it comes: before, at or just after the "listening" line.
TEST(ServerProcessTest, SigtermAtAnyMomentStopsTheServer) {
  TempDir cwd, logs;
  std::mt19937 random(20261217);
  auto now = [] { return std::chrono::steady_clock::now(); };
  for (int run = 0; run < 40; ++run) {
    const std::string log = logs.path() + "/" + std::to_string(run) + ".log";
    std::string binary = VANTOR_BINARY, http = "http", p = "-p", zero = "0";
    char* argv[] = {binary.data(), http.data(), p.data(), zero.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      if (chdir(cwd.path().c_str()) != 0) _exit(127);
      execv(argv[0], argv);
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Half the runs wait for the line first; then a pause of 0 to 3 ms either way.
    if (run % 2 == 0) {
      for (auto end = now() + std::chrono::seconds(10);
           now() < end && Slurp(log).find("listening") == std::string::npos;) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(pid, SIGTERM);
    std::string how = "still running 10 s after SIGTERM";
    for (auto end = now() + std::chrono::seconds(10); now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        how = DescribeExit(status);
        break;
      }
    }
    if (how.rfind("still running", 0) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    // Before the server takes signals over, the default action ends it.
    EXPECT_TRUE(how == "exit status 0" || how == "killed by signal 15")
        << "run " << run << ": " << how << "\n"
        << Slurp(log);
  }
}

// Servers of their own: where they listen, and that SIGTERM on an idle server ends it cleanly.
TEST(ServerProcessTest, ListensOnLoopbackUnlessHostWidensAndStopsOnSigterm) {
  struct Case {
    std::vector<std::string> extra;
    std::string address;
  } cases[] = {
      {{}, "127.0.0.1"},
      {{"--host", "0.0.0.0"}, "0.0.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.extra));
    TempDir cwd, logs;
    const std::string log = logs.path() + "/server.log";
    Server server;
    ASSERT_TRUE(server.Start(c.extra, cwd.path(), log)) << Slurp(log);
    EXPECT_EQ(ListeningAddresses(server.port()), std::set<std::string>{c.address});
    httplib::Client client("127.0.0.1", server.port());
    Answer a(client.Get("/help/deploy-ways"));
    EXPECT_EQ(a.code(), 0) << a.Show();
    EXPECT_EQ(server.Stop(), "exit status 0") << Slurp(log);
  }
}

// Clients that connect and send nothing, or send a request a byte a second, hold a socket each
// and no worker: other clients are answered meanwhile, and each slow request is cut off at its
// deadline (ten seconds) with a 408 in the envelope.
TEST(ServerProcessTest, IdleAndSlowClientsDoNotHoldUpTheOthers) {
  TempDir cwd, logs;
  const std::string log = logs.path() + "/server.log";
  Server server;
  ASSERT_TRUE(server.Start({}, cwd.path(), log)) << Slurp(log);
  std::vector<int> idle, slow;
  for (int i = 0; i < 200; ++i) idle.push_back(Connect(server.port()));
  for (int i = 0; i < 64; ++i) slow.push_back(Connect(server.port()));
  for (int fd : idle) ASSERT_GE(fd, 0);
  for (int fd : slow) ASSERT_GE(fd, 0);
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    const std::string request =
        "GET /help/deploy-ways HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(60, 'a');
    for (size_t at = 0; at < request.size() && !done; ++at) {
      for (int fd : slow) send(fd, &request[at], 1, MSG_NOSIGNAL);
      for (int tick = 0; tick < 10 && !done; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  });
  for (int i = 0; i < 20; ++i) {
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);  // a generous bound: without the front they wait far longer
    Answer a(client.Get("/help/deploy-ways"));
    EXPECT_EQ(a.code(), 0) << "request " << i << ": " << a.Show();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (int fd : slow) {
    bool closed = false;
    const std::string answer = ReadUntilClosed(fd, std::chrono::seconds(15), &closed);
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 408 "));
    EXPECT_THAT(answer, HasSubstr(R"({"code":501,"msg":")"));
    EXPECT_TRUE(closed);
  }
  done = true;
  trickle.join();
  for (int fd : idle) {
    bool closed = false;
    EXPECT_EQ(ReadUntilClosed(fd, std::chrono::seconds(5), &closed), "");
    EXPECT_TRUE(closed);
  }
  for (int fd : idle) close(fd);
  for (int fd : slow) close(fd);
  EXPECT_EQ(server.Stop(), "exit status 0") << Slurp(log);
}

// One address keeps at most 256 connections waiting for a request: each one beyond closes the
// one that has waited longest, and a newcomer is still answered.
TEST(ServerProcessTest, AnAddressKeepsAtMost256ConnectionsWaiting) {
  TempDir cwd, logs;
  const std::string log = logs.path() + "/server.log";
  Server server;
  ASSERT_TRUE(server.Start({}, cwd.path(), log)) << Slurp(log);
  constexpr size_t kKept = 256, kOpened = 300;
  std::vector<int> waiting;
  for (size_t i = 0; i < kOpened; ++i) {
    waiting.push_back(Connect(server.port()));
    ASSERT_GE(waiting.back(), 0);
    // In order of arrival: the server sees each before the next.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(5);
  Answer a(client.Get("/help/deploy-ways"));
  EXPECT_EQ(a.code(), 0) << a.Show();
  // The newcomer above made room too: the first kOpened + 1 - kKept are gone, the rest wait.
  for (size_t i = 0; i < kOpened; ++i) {
    bool closed = false;
    ReadUntilClosed(waiting[i], std::chrono::milliseconds(i < kOpened + 1 - kKept ? 2000 : 0),
                    &closed);
    EXPECT_EQ(closed, i < kOpened + 1 - kKept) << "connection " << i;
    close(waiting[i]);
  }
  EXPECT_EQ(server.Stop(), "exit status 0") << Slurp(log);
}

// Clients that ask for the page's largest file and never read the answer keep no worker: the
// answers are written by the same loop that reads requests, as far as each socket takes them.
TEST(ServerProcessTest, ClientsThatDoNotReadTheirAnswersHoldUpNoOne) {
  TempDir cwd, logs;
  const std::string log = logs.path() + "/server.log";
  Server server;
  ASSERT_TRUE(server.Start({}, cwd.path(), log)) << Slurp(log);
  std::vector<int> deaf;
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    const int small = 1024;  // set before connecting, so the window stays small
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(server.port());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string request = "GET /app.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(request.size()));
    deaf.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (int i = 0; i < 10; ++i) {
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    Answer a(client.Get("/help/deploy-ways"));
    EXPECT_EQ(a.code(), 0) << "request " << i << ": " << a.Show();
  }
  for (int fd : deaf) close(fd);
  EXPECT_EQ(server.Stop(), "exit status 0") << Slurp(log);
}

}  // namespace
}  // namespace vantor::testing
