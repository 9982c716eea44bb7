/*
 * Tests the HTTP routes generator by running the "http" command in a Scratch copy of the fixture.
 * The tests compare the outputs with golden files, check when the JSON support is written and
 * which schema names the protocol files, check that missing inputs and unservable verbs are
 * refused with nothing written, and inspect the route and test text for directive grouping, query
 * parameters, path prefixes and sub-project placement. Between and Count cut out and count pieces
 * of the generated text.
 */
#include "scala_service/http/generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "scala_service/testing.h"

namespace vantor::scala_service::http {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Scratch;

// Folder of the main outputs with no sub-project; Main appends a file's tail.
constexpr char kMain[] = "src/main/scala/com/orvane/myshop/actor/http/";
constexpr char kTest[] =
    "src/test/scala/com/orvane/myshop/actor/http/routes/UserIntegrationTest.scala";
constexpr char kApi[] = "api/http/user.yaml";

std::string Main(const std::string& tail) { return std::string(kMain) + tail; }

// Argument order follows the options most tests vary: route first, then parent module, model and
// sub-project.
run::Options Route(const std::string& route, const std::string& parent = "",
                   const std::string& model = "", const std::string& sub = "") {
  return {{"serviceParentModuleName", parent},
          {"routeName", route},
          {"subProjectName", sub},
          {"modelName", model}};
}

// Returns the error text, or a marker no expected message contains, so a run that throws nothing
// fails with that marker shown.
std::string ErrorOf(Scratch& s, const run::Options& options) {
  try {
    s.Gen("http", options);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// The text between the first line holding `from` and the next line holding `to`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t start = text.find(from);
  if (start == std::string::npos) return "";
  // Searching after `from` keeps a `to` that is part of `from` from ending the piece at once; when
  // `to` is missing, the piece runs to the end.
  const size_t end = text.find(to, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  // Advancing by one counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(HttpRoutesTest, TheFixtureGivesTheCheckedFiles) {
  Scratch s;
  const std::vector<std::string> files = {
      "protocol/json/UserJsonSupport.scala", "protocol/request/UserRequest.scala",
      "protocol/response/UserResponse.scala", "routes/UserRoute.scala"};
  // The expected order is JSON support, request, response, route, test.
  EXPECT_THAT(s.Gen("http", Route("user", "account")),
              ElementsAre(EndsWith(Main(files[0])), EndsWith(Main(files[1])),
                          EndsWith(Main(files[2])), EndsWith(Main(files[3])), EndsWith(kTest)));
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    EXPECT_EQ(s.Output(Main(f)), testing::Golden("http/" + f.substr(f.rfind('/') + 1)));
  }
  EXPECT_EQ(s.Output(kTest), testing::Golden("http/UserIntegrationTest.scala"));
  // Written only when absent: a second run lists nothing.
  EXPECT_TRUE(s.Gen("http", Route("user", "account")).empty());
}

// Without a parent module, the JSON support file is not produced and the other four keep their
// order.
TEST(HttpRoutesTest, TheJsonFormatsOnlyWithAServiceParentModule) {
  Scratch s;
  EXPECT_THAT(s.Gen("http", Route("user")),
              ElementsAre(EndsWith(Main("protocol/request/UserRequest.scala")),
                          EndsWith(Main("protocol/response/UserResponse.scala")),
                          EndsWith(Main("routes/UserRoute.scala")), EndsWith(kTest)));
}

TEST(HttpRoutesTest, TheModelNameChoosesTheSchema) {
  Scratch s;
  // The protocol files are named after the schema, the route and its test after the HTTP service.
  EXPECT_THAT(s.Gen("http", Route("user", "account", "address")),
              ElementsAre(EndsWith(Main("protocol/json/AddressJsonSupport.scala")),
                          EndsWith(Main("protocol/request/AddressRequest.scala")),
                          EndsWith(Main("protocol/response/AddressResponse.scala")),
                          EndsWith(Main("routes/UserRoute.scala")), EndsWith(kTest)));
  const std::string json = s.Output(Main("protocol/json/AddressJsonSupport.scala"));
  EXPECT_THAT(
      json,
      HasSubstr("implicit val addressFormat: RootJsonFormat[Address] = jsonFormat2(Address)\n"));
  // The test's descriptions come from the address schema once it is chosen.
  EXPECT_THAT(s.Output(kTest), HasSubstr("it(\"返回全部的地址\")"));
}

// Each case must name what is missing or wrong while writing nothing.
TEST(HttpRoutesTest, MissingInputsAreNamedAndNothingIsWritten) {
  struct Case {
    run::Options options;
    std::string message;
  } cases[] = {
      {Route("order"), "找不到名为order的HTTP服务，无法生成http路由；描述中的HTTP服务有：user"},
      {Route("user", "", "nobody"),
       "找不到名为nobody的schema，无法生成http路由；描述中的schema有：address, phone, user"},
      {Route("user", "../x"), "关联服务父模块名称 \"../x\""},
  };
  for (const Case& c : cases) {
    Scratch s;
    EXPECT_THAT(ErrorOf(s, c.options), HasSubstr(c.message));
    EXPECT_TRUE(s.WroteNothing());
  }
  // Without a schema named like the service, the model name is needed.
  Scratch s;
  std::string user = s.Read(testing::kFixture + "/schemas/user.yaml");
  // 10 is the length of "name: user", so only the schema's name changes and its members stay.
  s.Write("schemas/member.yaml", user.replace(user.find("name: user"), 10, "name: member"));
  s.Remove("schemas/user.yaml");
  EXPECT_THAT(
      ErrorOf(s, Route("user")),
      HasSubstr(
          "找不到名为user的schema，无法生成http路由；描述中的schema有：address, member, phone"));
  EXPECT_TRUE(s.WroteNothing());
}

// TRACE passes the reader but the generator refuses it; an unknown key is refused earlier by the
// reader.
TEST(HttpRoutesTest, RoutesAkkaCannotServeAreRefused) {
  struct Case {
    std::string from, to, message;
  } cases[] = {
      {"post: \"\"", "trace: \"\"", "HTTP服务 user 的方法 createUser 的路由方法 \"TRACE\""},
      // A key that is no verb at all is refused by the reader first.
      {"post: \"\"", "other: \"\"", "\"metadata.endpoints[0].route.other\" is not an HTTP verb"},
  };
  for (const Case& c : cases) {
    Scratch s;
    s.Edit(kApi, c.from, c.to);
    EXPECT_THAT(ErrorOf(s, Route("user")), HasSubstr(c.message));
    EXPECT_TRUE(s.WroteNothing());
  }
}

TEST(HttpRoutesTest, DirectivesGroupByKindOfMethod) {
  Scratch s;
  // Appends a freezeUser endpoint with a wildcard; the fixture's api file ends in the endpoints
  // list.
  s.Write(kApi, s.Read(testing::kFixture + "/" + kApi) +
                    "  - method: freezeUser\n    route:\n      post: /{userId}/freeze\n");
  s.Gen("http", Route("user"));
  const std::string route = s.Output(Main("routes/UserRoute.scala"));
  // get, update and remove under the entity id; create and list under pathEnd; the other method
  // under its own path, whose wildcard reaches the payload member of the same name.
  const std::string by_id = Between(route, "path(JavaUUID) { userId =>", "pathEnd {");
  EXPECT_EQ(Count(by_id, "            get {\n"), 1);
  EXPECT_EQ(Count(by_id, "            put {\n"), 1);
  EXPECT_EQ(Count(by_id, "            delete {\n"), 1);
  EXPECT_EQ(Count(by_id, "            post {\n"), 0);
  const std::string at_end = Between(route, "pathEnd {", "path(Segment");
  EXPECT_EQ(Count(at_end, "            post {\n"), 1);
  EXPECT_EQ(Count(at_end, "            get {\n"), 1);
  const std::string other =
      Between(route, "path(Segment / \"freeze\") { (userId) =>", "\n      )\n");
  EXPECT_EQ(Count(other, "            post {\n"), 1);
  EXPECT_THAT(other, HasSubstr("entity(as[FreezeUserRequestBody]) { requestBody =>"));
  EXPECT_THAT(other,
              HasSubstr("FreezeUserBehavior.FreezeUserCommand(FreezeUserBehavior.PayloadData("
                        "reason = requestBody.reason, userId = userId), _)"));

  // The integration test: create, get, update, list in endpoint order, then the other method,
  // then remove; wildcards take the created entity's id.
  const std::string test = s.Output(kTest);
  // The search resumes from the last match, so the groups must appear in this order; the quote
  // after the second one keeps it from matching the list group.
  const std::vector<std::string> groups = {"创建用户",     "返回用户\"", "更新用户",
                                           "返回用户列表", "冻结用户",   "移除用户"};
  size_t at = 0;
  for (const std::string& g : groups) {
    const size_t next = test.find("describe(\"" + g, at);
    ASSERT_NE(next, std::string::npos) << g;
    at = next;
  }
  EXPECT_THAT(test,
              HasSubstr("it(\"提交有效的reason]数据，成功\") {\n"
                        "        Post(\"/users/\" + userId + \"/freeze\", HttpEntity("
                        "ContentTypes.`application/json`, \"{\\\"reason\\\":\\\"string\\\"}\"))"));
}

// limit becomes required and int64, so the route reads it as Long without `.?` and the list test
// must still send it.
TEST(HttpRoutesTest, QueryParametersTakeThePayloadsTypes) {
  Scratch s;
  s.Edit("services/user/methods/listUser.yaml", "primitive: int\n  - name: userName",
         "primitive: int64\n    required: true\n  - name: userName");
  s.Edit(kApi, "primitive: int\n    - name: userName", "primitive: int64\n    - name: userName");
  s.Gen("http", Route("user"));
  // A required member is read without `.?`: the route refuses a request without it.
  EXPECT_THAT(s.Output(Main("routes/UserRoute.scala")),
              HasSubstr("parameters(Symbol(\"offset\").as[Int].?, Symbol(\"limit\").as[Long], "
                        "Symbol(\"userName\").as[String].?) { (offset, limit, userName) =>"));
  // The test sends values the route reads, a page from 0 of 20; the list of every entity still
  // sends what is required.
  const std::string test = s.Output(kTest);
  EXPECT_THAT(test,
              HasSubstr("Map(\"offset\" -> \"0\",\"limit\" -> \"20\",\"userName\" -> \"string\")"));
  EXPECT_THAT(test,
              HasSubstr("Get(Uri(\"/users\").withQuery(Uri.Query(Map(\"limit\" -> \"20\")))) ~>"));
}

// Each prefix is split on "/"; "/" alone gives a bare block; a wildcard becomes Segment and the
// test fills it with the created id.
TEST(HttpRoutesTest, PrefixesAreMatchedSegmentBySegment) {
  struct Case {
    std::string path, prefix, test_path;
  } cases[] = {
      {"/users", "    pathPrefix(\"users\") {\n", "Get(\"/users/\" + userId)"},
      {"/api/users/", "    pathPrefix(\"api\" / \"users\") {\n", "Get(\"/api/users/\" + userId)"},
      {"/", "    {\n", "Get(\"/\" + userId)"},
      {"/orgs/{orgId}/users", "    pathPrefix(\"orgs\" / Segment / \"users\") { (orgId) =>\n",
       "Get(\"/orgs/\" + userId + \"/users/\" + userId)"},
      {"/a \"b\"", "    pathPrefix(\"a \\\"b\\\"\") {\n", "Get(\"/a \\\"b\\\"/\" + userId)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Scratch s;
    s.Edit(kApi, "path: /users", "path: '" + c.path + "'");
    s.Gen("http", Route("user"));
    EXPECT_THAT(s.Output(Main("routes/UserRoute.scala")),
                HasSubstr("  def userRoute(): Route = {\n" + c.prefix + "      concat(\n"));
    EXPECT_THAT(s.Output(kTest), HasSubstr(c.test_path));
  }
}

// The sub-project folder prefixes every path, and the test's actor system name is the package with
// dots turned into dashes.
TEST(HttpRoutesTest, ASubProjectMovesTheFilesAndNamesTheActorSystem) {
  Scratch s;
  const std::string sub = "my-shop-order-svc/src/";
  EXPECT_THAT(
      s.Gen("http", Route("user", "", "", "order-svc")),
      ElementsAre(
          EndsWith(sub + "main/scala/com/orvane/myshop/ordersvc/actor/http/protocol/request/"
                         "UserRequest.scala"),
          EndsWith(sub + "main/scala/com/orvane/myshop/ordersvc/actor/http/protocol/response/"
                         "UserResponse.scala"),
          EndsWith(sub + "main/scala/com/orvane/myshop/ordersvc/actor/http/routes/UserRoute.scala"),
          EndsWith(sub + "test/scala/com/orvane/myshop/ordersvc/actor/http/routes/"
                         "UserIntegrationTest.scala")));
  const std::string test = s.Output(
      sub + "test/scala/com/orvane/myshop/ordersvc/actor/http/routes/UserIntegrationTest.scala");
  EXPECT_THAT(test, HasSubstr("\npackage com.orvane.myshop.ordersvc.actor.http.routes\n"));
  EXPECT_THAT(test, HasSubstr("AddressFromURIString(\"akka://com-orvane-myshop-ordersvc-actor-http-"
                              "routes-UserIntegrationTest@127.0.0.1:2551\")"));
  EXPECT_THAT(test, HasSubstr("import "
                              "com.orvane.myshop.ordersvc.infrastructure.slick.postgres."
                              "CustomPostgresProfile.api._\n"));
  EXPECT_THAT(test, Not(HasSubstr("ContentTypes.\"application/json\"")));
}

}  // namespace
}  // namespace vantor::scala_service::http
