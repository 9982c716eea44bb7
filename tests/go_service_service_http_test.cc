// End-to-end tests of `vantor gen service` and `vantor gen http` on the fixture folder
// tests/fixtures/service/shop: the files each writes, what a generated service and port do, what
// is refused, and the type-check oracle over a whole generated project.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"
#include "text_match.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using gotool::Capture;
using gotool::HaveTool;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kDrumes = std::string(VANTOR_SOURCE_DIR) + "/tests/fixtures/service/";

class ServiceHttpTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("VANTOR_GO_SUPPORT_LIBRARY"); }

  Result Gen(const std::string& command, const std::vector<std::string>& flags) {
    std::vector<std::string> args = {"gen", command, "-e", kDrumes, "-c", code_.path() + "/",
                                     "-n",  "shop"};
    args.insert(args.end(), flags.begin(), flags.end());
    return RunVantor(args);
  }
  // The skeleton with go-pg and beego, the user entity and its address value object.
  void Project() {
    ASSERT_EQ(Gen("go-project", {"--wf", "beego", "--pf", "pg"}).status, 0);
    ASSERT_EQ(Gen("domain", {"--mn", "address", "--mt", "valueObject"}).status, 0);
    ASSERT_EQ(Gen("domain", {"--mn", "user", "--pf", "pg"}).status, 0);
  }
  std::string Out() const { return code_.path() + "/shop"; }
  std::string Read(const std::string& rel) const { return Slurp(Out() + "/" + rel); }
  std::vector<std::string> Abs(const std::vector<std::string>& rel) const {
    std::vector<std::string> out;
    for (const std::string& r : rel) out.push_back(Out() + "/" + r);
    return out;
  }

  TempDir code_;
};

const std::vector<std::string> kServiceFiles = {
    "pkg/application/users/command/audit.go",        "pkg/application/users/command/create_user.go",
    "pkg/application/users/command/create_users.go", "pkg/application/users/command/remove_user.go",
    "pkg/application/users/command/update_user.go",  "pkg/application/users/query/download.go",
    "pkg/application/users/query/get_user.go",       "pkg/application/users/query/list_user.go",
    "pkg/application/users/service/user.go",
};

TEST_F(ServiceHttpTest, EachCommandWritesItsFilesOnceAndTheStartUpServesTheRoutes) {
  Project();
  Result service = Gen("service", {"--sn", "user", "--pn", "users"});
  ASSERT_EQ(service.status, 0) << service.err;
  EXPECT_THAT(Lines(service.out), ElementsAreArray(Abs(kServiceFiles)));

  EXPECT_THAT(Read("pkg/port/beego/beego.go"), Not(HasSubstr("\n\t_ \"example/shop/pkg/port")));
  Result http = Gen("http", {"--sfn", "users", "--rn", "user"});
  ASSERT_EQ(http.status, 0) << http.err;
  EXPECT_THAT(Lines(http.out),
              ElementsAreArray(Abs({
                  "pkg/port/beego/beego.go",  // now imports the routers package
                  "pkg/port/beego/controllers/user_controller.go",
                  "pkg/port/beego/routers/user_router.go",
                  "test/integration/beego/user/audit_test.go",
                  "test/integration/beego/user/create_user_test.go",
                  "test/integration/beego/user/download_test.go",
                  "test/integration/beego/user/get_user_test.go",
                  "test/integration/beego/user/list_user_test.go",
                  "test/integration/beego/user/remove_user_test.go",
                  "test/integration/beego/user/update_user_test.go",
                  "test/integration/beego/user/user_suite_test.go",
              })));
  EXPECT_THAT(Read("pkg/port/beego/beego.go"),
              HasSubstr("\n\t_ \"example/shop/pkg/port/beego/routers\"\n"));

  // A second run of either writes nothing.
  EXPECT_EQ(Gen("service", {"--sn", "user", "--pn", "users"}).out, "\n");
  EXPECT_EQ(Gen("http", {"--sfn", "users", "--rn", "user"}).out, "\n");
  // Without a web framework there is no port.
  fs::remove_all(Out() + "/pkg/port");
  Result none = Gen("http", {"--sfn", "users", "--rn", "user", "--wf", ""});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "\n");
}

TEST_F(ServiceHttpTest, ServiceBodiesInputsAndValidation) {
  ASSERT_EQ(Gen("service", {"--sn", "user", "--pn", "users"}).status, 0);
  const std::string service = Squeeze(Read("pkg/application/users/service/user.go"));
  // Every payload value reaches the new entity, the flattened nested ones included.
  EXPECT_THAT(service, HasSubstr("newUser := &domain.User{\nName: createUserCommand.Name,\n"
                                 "Age: createUserCommand.Age,\nTags: createUserCommand.Tags,\n"
                                 "Address: &domain.Address{\nCity: createUserCommand.City,\n"
                                 "ZipCode: createUserCommand.ZipCode,\n},\n"
                                 "Contacts: createUserCommand.Contacts,\n}"));
  // The id is formatted as a number, the domain package qualifies, not-found is reachable.
  EXPECT_THAT(service, HasSubstr("fmt.Sprintf(\"%v\", getUserQuery.UserId)"));
  EXPECT_THAT(service, HasSubstr("var userRepository domain.UserRepository"));
  EXPECT_THAT(service, HasSubstr("\"example/shop/pkg/domain\""));
  EXPECT_THAT(service, HasSubstr("user.Update(tool_funs.SimpleStructToMap(updateUserCommand))"));
  EXPECT_THAT(service, HasSubstr("\"users\": users,"));
  // createUsers and audit are no create or update: they validate and commit.
  const size_t audit = service.find("func (userService *UserService) Audit(");
  ASSERT_NE(audit, std::string::npos);
  EXPECT_THAT(service.substr(audit, service.find("\n}\n", audit) - audit),
              Not(HasSubstr("Repository")));
  const size_t many = service.find("func (userService *UserService) CreateUsers(");
  EXPECT_THAT(service.substr(many, service.find("\n}\n", many) - many), Not(HasSubstr("Save(")));

  const std::string create = Squeeze(Read("pkg/application/users/command/create_user.go"));
  for (const char* piece : {
           "Name string `json:\"name\" valid:\"Required\"`",
           "Age int32 `json:\"age,omitempty\"`",
           "City string `json:\"city,omitempty\"`",  // a leaf of the nested address, no Address
           "Contacts []*domain.Address `json:\"contacts,omitempty\"`",
           "\"example/shop/pkg/domain\"",
       }) {
    EXPECT_THAT(create, HasSubstr(piece));
  }
  EXPECT_THAT(create, Not(HasSubstr("Address *")));
  // The custom hook adds no error, so valid input passes.
  EXPECT_THAT(create, Not(HasSubstr("SetError(")));
}

TEST_F(ServiceHttpTest, RoutesControllersAndTestCases) {
  Project();
  ASSERT_EQ(Gen("http", {"--sfn", "users", "--rn", "user"}).status, 0);
  const std::string router = Read("pkg/port/beego/routers/user_router.go");
  for (const char* piece : {
           "beego.Router(\"/api/users/:userId\", &controllers.UserController{}, \"Get:GetUser\")",
           "beego.Router(\"/api/users\", &controllers.UserController{}, \"Post:CreateUser\")",
           "beego.Router(\"/api/files/*\", &controllers.UserController{}, \"Get:Download\")",
       }) {
    EXPECT_THAT(router, HasSubstr(piece));
  }
  EXPECT_THAT(router, Not(HasSubstr("//")));

  const std::string controller = Squeeze(Read("pkg/port/beego/controllers/user_controller.go"));
  for (const char* piece : {
           // Accessors that exist, with their real results; a failed read is an argument error.
           "if v, err := controller.GetInt64(\":userId\"); err != nil {\n"
           "controller.answer(nil, application.ThrowError(application.ARG_ERROR, err))",
           "controller.GetBool(\"active\")",
           "time.Parse(time.RFC3339, controller.GetString(\"since\"))",
           "strconv.ParseFloat(controller.GetString(\"minScore\"), 32)",
           "listUserQuery.MinScore = float32(v)",
           "strconv.ParseUint(controller.GetString(\"level\"), 10, 0)",
           "downloadQuery.Path = controller.GetString(\":splat\")",
           "auditCommand.Reason = controller.GetString(\"reason\")",
           // The body is checked before it is decoded, and a decoding error is answered.
           "body, ok := controller.Ctx.Input.GetData(\"requestBody\").([]byte)",
           "if err := json.Unmarshal(body, input); err != nil {",
       }) {
    EXPECT_THAT(controller, HasSubstr(piece));
  }
  // The path value is read after the body, so it wins over a body field of the same name.
  const size_t update = controller.find("func (controller *UserController) UpdateUser()");
  ASSERT_NE(update, std::string::npos);
  EXPECT_LT(controller.find("decodeBody(updateUserCommand)", update),
            controller.find("GetInt64(\":userId\")", update));

  const std::string get = Squeeze(Read("test/integration/beego/user/get_user_test.go"));
  EXPECT_THAT(get, HasSubstr("httpExpect.GET(\"/api/users/{userId}\", userId)."));
  EXPECT_THAT(get, HasSubstr(R"("INSERT INTO \"users\" (\"id\", \"name\", \"age\", \"score\", )"
                             R"(\"tags\", \"address\", \"contacts\") VALUES (DEFAULT, ?, ?, ?, ?, )"
                             R"(?, ?) RETURNING id")"));
  const std::string list = Squeeze(Read("test/integration/beego/user/list_user_test.go"));
  EXPECT_THAT(list, HasSubstr("WithQuery(\"offset\", 1)."));
  EXPECT_THAT(list, HasSubstr("WithQuery(\"active\", true)."));
  const std::string create = Read("test/integration/beego/user/create_user_test.go");
  EXPECT_THAT(create, Not(HasSubstr("INSERT")));
  EXPECT_THAT(Squeeze(create), HasSubstr("\"age\": 1,"));
  EXPECT_THAT(Read("test/integration/beego/user/user_suite_test.go"),
              HasSubstr("_ \"example/shop/pkg/port/beego/routers\""));
}

TEST_F(ServiceHttpTest, RefusesWhatItCannotWriteBeforeWritingAnything) {
  struct Case {
    std::string command;
    std::vector<std::string> flags;
    std::string message;
  } cases[] = {
      {"service",
       {"--sn", "nobody", "--pn", "users"},
       "找不到名为nobody的服务，无法生成应用服务；描述中的服务有：checks, clash, ledger, odd, "
       "twin, user"},
      {"service",
       {"--sn", "ledger", "--pn", "books"},
       "服务 ledger 的方法 posted 的类型 \"event\" 既不是command也不是query，无法生成应用服务"},
      {"service",
       {"--sn", "user", "--pn", "a-b"},
       "服务父模块名称 \"a-b\" 的一段 \"a-b\" 不能用作生成代码中的Go包名"},
      {"service",
       {"--sn", "user", "--pn", "type"},
       "服务父模块名称 \"type\" 的一段 \"type\" 不能用作生成代码中的Go包名"},
      {"http",
       {"--sfn", "users", "--rn", "nobody"},
       "找不到名为nobody的HTTP服务，无法生成http端口；描述中的HTTP服务有：clash, ledger, odd, "
       "user"},
      {"http",
       {"--sfn", "books", "--rn", "ledger"},
       "HTTP服务 ledger 的端点 posted 的方法类型 \"event\" 既不是command也不是query"},
      // A payload member whose name cannot be a Go field.
      {"service",
       {"--sn", "odd", "--pn", "odd"},
       "方法 oddThing 的payload 的属性 \"1x\" 的名称不能用作Go字段名"},
      {"http",
       {"--sfn", "odd", "--rn", "odd"},
       "方法 oddThing 的payload 的属性 \"1x\" 的名称不能用作Go字段名"},
      // Names whose Go would not compile or would mean something else.
      {"http", {"--sfn", "clash", "--rn", "clash"}, "与beego.Controller的同名方法冲突"},
      {"service", {"--sn", "twin", "--pn", "twin"}, "ship.city 与 bill.city 展开后同名"},
      {"service", {"--sn", "checks", "--pn", "checks"}, "与输入结构的方法同名"},
      {"service", {"--sn", "user", "--pn", "é"}, "不能用作生成代码中的Go包名"},
      {"http", {"--sfn", "users", "--rn", "user", "--sn", "nosuch"}, "找不到名为nosuch的schema"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + ::testing::PrintToString(c.flags));
    Result r = Gen(c.command, c.flags);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(!fs::exists(Out()) || fs::is_empty(Out()));
  }
}

// Every combination: go-pg or beego ORM persistence, a nested parent module, a schema named for
// the test cases, each project type-checked as a whole.
TEST_F(ServiceHttpTest, GeneratedProjectsAreFormattedAndTypeCheck) {
  if (!HaveTool("gofmt") || !HaveTool("go")) {
    GTEST_SKIP() << "the Go toolchain is not installed (scripts/install-deps.sh --oracles)";
  }
  struct Case {
    std::string pf;
    std::string module;
    std::vector<std::string> http_extra;
    bool inserts;  // the test cases prepare a row of the entity
  } cases[] = {
      {"pg", "users", {}, true},
      // A value object has no table to prepare.
      {"pg", "app/users", {"--sn", "address"}, false},
      // beego ORM prepares its row too, through the ORM's connection.
      {"beego", "users", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pf + " " + c.module);
    fs::remove_all(Out());
    ASSERT_EQ(Gen("go-project", {"--wf", "beego", "--pf", c.pf}).status, 0);
    ASSERT_EQ(Gen("domain", {"--mn", "address", "--mt", "valueObject"}).status, 0);
    ASSERT_EQ(Gen("domain", {"--mn", "user", "--pf", c.pf}).status, 0);
    std::vector<std::string> http = {"--sfn", c.module, "--rn", "user"};
    http.insert(http.end(), c.http_extra.begin(), c.http_extra.end());
    std::string written;
    for (const Result& r :
         {Gen("service", {"--sn", "user", "--pn", c.module}), Gen("http", http)}) {
      ASSERT_EQ(r.status, 0) << r.err;
      for (const std::string& path : Lines(r.out)) written += " " + path;
    }
    EXPECT_EQ(Capture("gofmt -l" + written), "");
    EXPECT_EQ(gotool::GoBuild(Out(), "example/shop"), "");
    // Rows are prepared where the project has a persistence start-up, and only for an entity.
    EXPECT_EQ(Slurp(Out() + "/test/integration/beego/user/get_user_test.go").find("INSERT") !=
                  std::string::npos,
              c.inserts);
  }
}

}  // namespace
}  // namespace vantor::testing
