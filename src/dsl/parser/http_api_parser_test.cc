/*
 * Runs HttpApiParser through whole readings and checks the HTTP part of the root expression that
 * results. Each test either reads the bundled example or writes a folder of description files,
 * registers every parser with a fresh DslContext and runs it. Helpers flatten endpoints into
 * comparable values: one "METHOD path" string per full route path, and a (status code, body type
 * name) pair per response. Folder builds and removes the files. Base supplies a small project: a
 * user service whose show method takes an int64 id and the offset attribute by ref, and an idle
 * service with no methods. The error suite matches each malformed API file to its exact message.
 */
#include "dsl/parser/http_api_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "base/error.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/root.h"
#include "dsl/expr/schema.h"
#include "dsl/expr/testing.h"
#include "dsl/parser/register.h"

namespace vantor::dsl::parser {
namespace {

namespace fs = std::filesystem;
using expr::testing::Names;
using ::testing::ElementsAre;
using ::testing::Pair;

// Builds a new context for each call, so readings share no state. The root is registered before
// the parsers so they attach their results to it. Errors raised while RunDSL reads propagate to
// the caller, and the error tests rely on that.
void Read(expr::RootExpr& root, const std::string& folder) {
  DslContext ctx;
  ctx.RegisterRoot(&root);
  RegisterParsers(ctx, &root, folder);
  ctx.RunDSL();
}

// Gives "" for a null attribute or one without a type, so a missing body shows up as a readable
// mismatch instead of a crash.
std::string TypeName(const expr::AttributeExpr* a) { return a && a->Type ? a->Type->Name() : ""; }

// Gives the Required list of the attribute's validation, or an empty list when there is none. The
// tests expect a required member to list its own name, so orderId gives {"orderId"}.
std::vector<std::string> RequiredOf(const expr::AttributeExpr* a) {
  return a && a->Validation ? a->Validation->Required : std::vector<std::string>{};
}

// Gives one entry per full path of each route, with the base path already joined. For example, PUT
// with /{orderId} under the service path /orders gives "PUT /orders/{orderId}".
std::vector<std::string> Routes(const expr::HTTPEndpointExpr* e) {
  std::vector<std::string> out;
  for (const expr::RouteExpr* r : e->Routes) {
    for (const std::string& p : r->FullPaths()) out.push_back(r->Method + " " + p);
  }
  return out;
}

// Pairs each response's status code with its body type name, and "" when the response has no body.
std::vector<std::pair<int, std::string>> Responses(const expr::HTTPEndpointExpr* e) {
  std::vector<std::pair<int, std::string>> out;
  for (const expr::HTTPResponseExpr* r : e->Responses) {
    out.emplace_back(r->StatusCode, TypeName(r->Body));
  }
  return out;
}

// The bundled example reads completely: every endpoint ends with routes, typed parameters, a body
// and responses with bodies.
TEST(HttpApiParserTest, ReadsTheBundledExample) {
  expr::RootExpr root;
  // VANTOR_SOURCE_DIR must be defined when this test is compiled; the example is read from the
  // source tree, not from a copy.
  Read(root, std::string(VANTOR_SOURCE_DIR) + "/examples/drumes/shop");
  expr::HTTPExpr* http = root.API->HTTP;
  ASSERT_EQ(http->Services.size(), 1u);
  expr::HTTPServiceExpr* orders = http->Services[0];
  EXPECT_EQ(orders->Name(), "order");
  // The HTTP service points at the very service object the root holds under that name.
  EXPECT_EQ(orders->Service, root.Service("order"));
  EXPECT_THAT(orders->Paths, ElementsAre("/orders"));
  std::vector<std::string> names;
  // Collects the endpoint names in file order. The ASSERT inside the loop stops the test at the
  // first endpoint without a body, before later checks dereference it.
  for (expr::HTTPEndpointExpr* e : orders->HTTPEndpoints) {
    names.push_back(e->Name());
    ASSERT_NE(e->Body, nullptr) << e->Name();
    for (expr::HTTPResponseExpr* r : e->Responses) EXPECT_NE(r->Body, nullptr) << e->Name();
  }
  EXPECT_THAT(names, ElementsAre("createOrder", "updateOrder", "getOrder", "removeOrder",
                                 "listOrder", "payOrder"));

  // A body derived from the payload; nested schemas are renamed copies.
  expr::HTTPEndpointExpr* create = orders->Endpoint("createOrder");
  EXPECT_THAT(Routes(create), ElementsAre("POST /orders"));
  // There are no parameters, so every payload member goes into the body.
  EXPECT_TRUE(create->Params->IsEmpty());
  EXPECT_EQ(TypeName(create->Body), "CreateOrderRequestBody");
  EXPECT_THAT(Names(expr::AsObject(create->Body->Type)),
              ElementsAre("userId", "items", "shippingAddress"));
  // Nested schemas take the suffix of the side they are used on: address becomes
  // addressRequestBody here and addressResponseBody in responses.
  EXPECT_EQ(TypeName(create->Body->Find("shippingAddress")), "addressRequestBody");
  // dynamic_cast gives null when items is not an array; the ASSERT guards the ElemType access that
  // follows.
  auto* items = dynamic_cast<expr::Array*>(create->Body->Find("items")->Type);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(TypeName(items->ElemType), "orderItemRequestBody");
  // A response body is named from the capitalised endpoint name, the status text and
  // "ResponseBody". For example, 400 gives "CreateOrder" + "Bad Request" + "ResponseBody", and the
  // space is kept.
  EXPECT_THAT(Responses(create), ElementsAre(Pair(201, "CreateOrderCreatedResponseBody"),
                                             Pair(400, "CreateOrderBad RequestResponseBody")));
  EXPECT_EQ(create->Responses[0]->Description, "订单已创建");
  expr::AttributeExpr* created = create->Responses[0]->Body;
  EXPECT_EQ(TypeName(created->Find("order")), "orderResponseBody");
  EXPECT_EQ(TypeName(created->Find("order")->Find("shippingAddress")), "addressResponseBody");
  // The renamed copies sit beside the declared schemas; the originals stay findable under their
  // own names.
  for (const char* declared : {"order", "orderItem", "address", "auditable"}) {
    EXPECT_NE(root.Schema(declared), nullptr) << declared;
  }

  // A path wildcard typed from the payload; all members are parameters, so no body.
  expr::HTTPEndpointExpr* get = orders->Endpoint("getOrder");
  EXPECT_THAT(Routes(get), ElementsAre("GET /orders/{orderId}"));
  EXPECT_THAT(Names(get->Params->Members()), ElementsAre("orderId"));
  // The path wildcard orderId takes its type, description and required flag from the payload
  // member of the same name.
  expr::AttributeExpr* order_id = get->Params->Inner()->Find("orderId");
  EXPECT_EQ(order_id->Type, expr::Int64());
  EXPECT_EQ(order_id->Description, "订单编号");
  EXPECT_THAT(RequiredOf(order_id), ElementsAre("orderId"));
  // With no members left for it, the body is an attribute of the Empty type, not null; the loop
  // above already required it to be non-null.
  EXPECT_EQ(get->Body->Type, expr::Empty());
  EXPECT_THAT(Responses(get), ElementsAre(Pair(200, "GetOrderOKResponseBody"),
                                          Pair(404, "GetOrderNot FoundResponseBody")));

  // Routes without responses get one 200 response (method payloads are objects).
  expr::HTTPEndpointExpr* update = orders->Endpoint("updateOrder");
  EXPECT_THAT(Routes(update), ElementsAre("PUT /orders/{orderId}"));
  EXPECT_THAT(Names(expr::AsObject(update->Body->Type)), ElementsAre("status", "shippingAddress"));
  // The single default response has no status text in its name: "UpdateOrderResponseBody", where
  // getOrder gives "GetOrderOKResponseBody".
  EXPECT_THAT(Responses(update), ElementsAre(Pair(200, "UpdateOrderResponseBody")));
  EXPECT_THAT(Routes(orders->Endpoint("removeOrder")), ElementsAre("DELETE /orders/{orderId}"));

  // Query parameters by ref: their declaration keeps the request body empty.
  expr::HTTPEndpointExpr* list = orders->Endpoint("listOrder");
  EXPECT_THAT(Routes(list), ElementsAre("GET /orders"));
  // Parameters that do not appear in the route are query parameters, so GET /orders leaves the
  // path parameters empty.
  EXPECT_THAT(Names(list->QueryParams()->Members()), ElementsAre("offset", "limit", "userId"));
  EXPECT_TRUE(list->PathParams()->IsEmpty());
  EXPECT_EQ(list->Params->Inner()->Find("limit")->Type, expr::Int());
  EXPECT_THAT(RequiredOf(list->Params->Inner()->Find("userId")), ElementsAre("userId"));
  EXPECT_EQ(list->Body->Type, expr::Empty());

  // A declared body is a renamed copy of the declared object.
  expr::HTTPEndpointExpr* pay = orders->Endpoint("payOrder");
  // The endpoint route is appended to the service path /orders, giving /orders/{orderId}/payment.
  EXPECT_THAT(Routes(pay), ElementsAre("POST /orders/{orderId}/payment"));
  EXPECT_THAT(Names(expr::AsObject(pay->Body->Type)), ElementsAre("amount"));
  EXPECT_EQ(pay->Body->Find("amount")->Type, expr::Float64());
  EXPECT_THAT(RequiredOf(pay->Body->Find("amount")), ElementsAre("amount"));
  // orderId comes from the route wildcard, while amount stays in the body.
  EXPECT_THAT(Names(pay->Params->Members()), ElementsAre("orderId"));
  EXPECT_THAT(Responses(pay), ElementsAre(Pair(200, "PayOrderResponseBody")));
}

// A description folder written by the test: files by relative path.
class Folder {
 public:
  // The folder name is prefixed, and each error case passes its own name, so folders of coexisting
  // tests do not collide.
  explicit Folder(const std::string& name, const std::map<std::string, std::string>& files)
      : dir_(fs::path(::testing::TempDir()) / ("vantor_http_api_" + name)) {
    // Clears whatever an earlier run left under the same name before writing.
    fs::remove_all(dir_);
    for (const auto& [path, text] : files) {
      // Creates the parent folders first for nested paths such as services/user/methods/show.yaml.
      fs::create_directories((dir_ / path).parent_path());
      // The temporary stream closes at the end of the statement, so the text is on disk before the
      // reading starts.
      std::ofstream(dir_ / path) << text;
    }
  }
  // Removes the whole folder, including files the parser did not read.
  ~Folder() { fs::remove_all(dir_); }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// Builds a minimal project that reads without error. The optional API file goes in as
// api/http/user.yaml, so its service is named user.
std::map<std::string, std::string> Base(const std::string& api_file) {
  std::map<std::string, std::string> files = {
      {"project.yaml", "metadata:\n  name: shop\n"},
      {"schemas/user.yaml", "metadata:\n  name: user\n  attributes:\n    - name: id\n"},
      {"attributes/offset.yaml",
       "metadata:\n  name: offset\n  required: true\n  type:\n    primitive: int\n"},
      {"services/user/service.yaml", "metadata:\n  name: user\n"},
      {"services/user/methods/show.yaml",
       "metadata:\n  name: show\n  type: query\n  payload:\n    - name: id\n      type:\n"
       "        primitive: int64\n    - ref: offset\n  result:\n    - name: user\n      type:\n"
       "        schema: user\n"},
      {"services/idle/service.yaml", "metadata:\n  name: idle\n"},
      {"services/idle/methods/README.md", "no methods\n"},
  };
  // An empty api_file leaves out the api/http folder altogether; the no_folder case uses this to
  // get the listing error.
  if (!api_file.empty()) files["api/http/user.yaml"] = api_file;
  return files;
}

TEST(HttpApiParserTest, EdgesOfTheFileFormat) {
  // The second endpoint names show again. Its route //abs starts with two slashes, which makes it
  // absolute: the service path /users is not prepended, and PATCH /abs results.
  auto files = Base(
      "metadata:\n  service: user\n  path: /users\n  endpoints:\n"
      "    - method: show\n      route:\n        get: /{id}\n        post: /{id}/x\n"
      "      params:\n        - ref: offset\n      responses:\n        - description: fine\n"
      "        - code: 404\n"
      "    - method: show\n      route:\n        patch: //abs\n      responses:\n        - code: "
      "500\n");
  // The HTTP service takes its name from the file name, not from the service key. An endpoints key
  // with no value reads as no endpoints.
  files["api/http/none.yaml"] = "metadata:\n  service: user\n  path: //none\n  endpoints:\n";
  // Files in subfolders of api/http are not read; otherwise this text would fail as a description.
  files["api/http/sub/ignored.yaml"] = "not: read\n";
  Folder folder("edges", files);
  expr::RootExpr root;
  Read(root, folder.path());

  expr::HTTPExpr* http = root.API->HTTP;
  ASSERT_EQ(http->Services.size(), 2u);
  expr::HTTPServiceExpr* none = http->Service("none");
  EXPECT_EQ(none->Service, root.Service("user"));
  EXPECT_TRUE(none->HTTPEndpoints.empty());
  // The absolute //none is reported as /none among the full paths.
  EXPECT_THAT(none->FullPaths(), ElementsAre("/none"));

  expr::HTTPServiceExpr* user = http->Service("user");
  ASSERT_EQ(user->HTTPEndpoints.size(), 1u);  // named twice: one endpoint
  expr::HTTPEndpointExpr* show = user->HTTPEndpoints[0];
  // The later key wins; both routes and all responses are kept.
  EXPECT_THAT(Routes(show), ElementsAre("POST /users/{id}/x", "PATCH /abs"));
  std::vector<std::pair<int, std::string>> codes;
  for (expr::HTTPResponseExpr* r : show->Responses)
    codes.emplace_back(r->StatusCode, r->Description);
  // A response without a code gets 200, and one without a description gets "".
  EXPECT_THAT(codes, ElementsAre(Pair(200, "fine"), Pair(404, ""), Pair(500, "")));
  // The ref gives name, type and required flag.
  EXPECT_EQ(show->Params->Inner()->Find("offset")->Type, expr::Int());
  EXPECT_THAT(RequiredOf(show->Params->Inner()->Find("offset")), ElementsAre("offset"));
  // id is not listed in params, yet it is a parameter through the route wildcard, typed int64 from
  // the show payload.
  EXPECT_EQ(show->Params->Inner()->Find("id")->Type, expr::Int64());
  EXPECT_EQ(show->Body->Type, expr::Empty());  // params without body
}

TEST(HttpApiParserTest, RouteMapsAndParams) {
  Arena arena;
  // Builds the YAML node directly, so the route map is read without a description file.
  const YamlTree route = YamlTree::Parse("{put: /a, trace: /b}", 10);
  std::string file = "f";
  expr::RouteExpr* r =
      ExtractRouteExprFromRouteMetadata(arena, DocNode(&file, &route, route.root(), "r", false));
  // trace comes after put, so it decides both the method and the path.
  EXPECT_EQ(r->Method, "TRACE");
  EXPECT_EQ(r->Path, "/b");
  const YamlTree get = YamlTree::Parse("{GET: /a}", 10);
  r = ExtractRouteExprFromRouteMetadata(arena, DocNode(&file, &get, get.root(), "r", false));
  // The function does not match upper-case keys and returns an empty route. A file with GET is
  // refused before that point, as the verb_upper_case case shows.
  EXPECT_EQ(r->Method, "");
  EXPECT_EQ(r->Path, "");

  expr::RootExpr root;
  // For the root, Params returns the HTTP part's parameters and creates them when they are
  // missing, so the same pointer is compared afterwards.
  EXPECT_EQ(Params(root.arena(), &root), root.API->HTTP->Params);
  EXPECT_NE(root.API->HTTP->Params, nullptr);
  expr::MappedAttributeExpr* mapped = root.API->HTTP->Params;
  // A mapped attribute is returned as itself.
  EXPECT_EQ(Params(root.arena(), mapped), mapped);
  // The API expression is not one of the accepted kinds, so it has no parameters.
  EXPECT_EQ(Params(root.arena(), root.API), nullptr);
}

struct ErrorCase {
  const char* name;
  std::string api_file;  // "" leaves "api/http" out
  std::string message;   // "$F" stands for the API file's path, "$DIR" for the folder
};

// gtest prints a parameter through PrintTo, so failures show the case name instead of the raw
// bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class HttpApiErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(HttpApiErrorTest, ReportsTheMessage) {
  const ErrorCase& c = GetParam();
  Folder folder(c.name, Base(c.api_file));
  std::string expected = c.message;
  // $F is replaced before $DIR. The replacement path is absolute, so a message such as route_twice
  // ("$F" and "$F:7:9") carries the full file path each time.
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"$F", folder.path() + "/api/http/user.yaml"},
        {"$DIR", folder.path()}}) {
    // Searches again from the start after each replacement, so every occurrence of the mark is
    // replaced.
    for (size_t at; (at = expected.find(mark)) != std::string::npos;) {
      expected.replace(at, mark.size(), value);
    }
  }
  expr::RootExpr root;
  // Only Error is caught. Any other exception escapes and fails the test, and reaching ADD_FAILURE
  // means the reading succeeded.
  try {
    Read(root, folder.path());
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.what(), expected);
  }
}

const std::string kHead = "metadata:\n  service: user\n  path: /users\n  endpoints:\n";
const std::string kShow = kHead + "    - method: show\n      route:\n        get: /{id}\n";

// The case names become both the test names and the folder names, so each must be a valid
// identifier and unique. Number cases are told apart by where they fail. 1e3 reads as 1000 and is
// refused by the 100-599 range check. 1e400 and a 30000-digit number are refused before that, as
// numbers that do not fit in 64 bits. "201", true and 20.5 are refused as non-integers.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpApiErrorTest,
    ::testing::Values(
        ErrorCase{"no_folder", "",
                  "cannot list folder \"$DIR/api/http\": No such file or directory"},
        ErrorCase{"unknown_service", "metadata:\n  service: ghost\n  path: /\n  endpoints: []\n",
                  "解析httpApi错误，无效的service:ghost"},
        ErrorCase{"service_without_methods", "metadata:\n  service: idle\n",
                  "解析httpApi错误，无效的service:idle"},
        ErrorCase{"no_method", kHead + "    - route:\n        get: /\n",
                  "每个endpoint必须有一个method属性"},
        ErrorCase{"unknown_method", kHead + "    - method: ghost\n",
                  "解析httpApi错误，无效的method:ghost"},
        ErrorCase{"body_without_name",
                  kShow + "      body:\n        - type:\n            primitive: int\n",
                  "endpoint的body每个attribute必须有一个name属性"},
        ErrorCase{"no_route", kHead + "    - method: show\n      responses: []\n",
                  "每个endpoint必须有一个route属性"},
        ErrorCase{"param_key", kShow + "      params:\n        - name: a\n          foo: 1\n",
                  "不支持的original attribute metadata:foo"},
        ErrorCase{"body_type",
                  kShow + "      body:\n        - name: a\n          type:\n"
                          "            primitive: integer\n",
                  "无效的primitive定义:integer"},
        ErrorCase{"path_missing", "metadata:\n  service: user\n  endpoints: []\n",
                  "description file \"$F\": \"metadata.path\" must be text, not empty"},
        ErrorCase{"path_list", "metadata:\n  service: user\n  path: [a]\n  endpoints: []\n",
                  "description file \"$F\": \"metadata.path\" must be text, not a list"},
        ErrorCase{"endpoints_missing", "metadata:\n  service: user\n  path: /\n",
                  "description file \"$F\": \"metadata.endpoints\" must be a list, not empty"},
        ErrorCase{"endpoints_map", "metadata:\n  service: user\n  path: /\n  endpoints: {a: 1}\n",
                  "description file \"$F\": \"metadata.endpoints\" must be a list, not a map"},
        ErrorCase{"entry_text", kHead + "    - show\n",
                  "description file \"$F\": \"metadata.endpoints[0]\" must be a map, not text"},
        ErrorCase{"method_number", kHead + "    - method: 5\n",
                  "description file \"$F\": \"metadata.endpoints[0].method\" must be text, not a "
                  "number"},
        ErrorCase{"route_text", kHead + "    - method: show\n      route: /x\n",
                  "description file \"$F\": \"metadata.endpoints[0].route\" must be a map, not "
                  "text"},
        ErrorCase{"route_path_list", kHead + "    - method: show\n      route:\n        get: [a]\n",
                  "description file \"$F\": \"metadata.endpoints[0].route.get\" must be text, not "
                  "a list"},
        ErrorCase{"code_text", kShow + "      responses:\n        - code: \"201\"\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be an "
                  "integer status code"},
        ErrorCase{"code_bool", kShow + "      responses:\n        - code: true\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be an "
                  "integer status code"},
        ErrorCase{"code_fraction", kShow + "      responses:\n        - code: 20.5\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be an "
                  "integer status code"},
        // Numbers beyond a double used to read as 0; codes outside 100-599 made response keys
        // an OpenAPI document may not have.
        ErrorCase{"code_too_long",
                  kShow + "      responses:\n        - code: " + std::string(30000, '9') + "\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" is a "
                  "number that does not fit in 64 bits"},
        ErrorCase{"code_exponent", kShow + "      responses:\n        - code: 1e400\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" is a "
                  "number that does not fit in 64 bits"},
        ErrorCase{"code_zero", kShow + "      responses:\n        - code: 0\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be a "
                  "status code from 100 to 599, not 0"},
        ErrorCase{"code_negative", kShow + "      responses:\n        - code: -5\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be a "
                  "status code from 100 to 599, not -5"},
        ErrorCase{"code_99", kShow + "      responses:\n        - code: 99\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be a "
                  "status code from 100 to 599, not 99"},
        ErrorCase{"code_600", kShow + "      responses:\n        - code: 600\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be a "
                  "status code from 100 to 599, not 600"},
        ErrorCase{"code_1000", kShow + "      responses:\n        - code: 1e3\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be a "
                  "status code from 100 to 599, not 1000"},
        ErrorCase{"code_int_max", kShow + "      responses:\n        - code: 2147483647\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses[0].code\" must be a "
                  "status code from 100 to 599, not 2147483647"},
        ErrorCase{"params_same_name",
                  kShow + "      params:\n        - name: a\n        - name: a\n",
                  "description file \"$F\": \"metadata.endpoints[0].params[1]\" names the "
                  "attribute \"a\" again, which \"metadata.endpoints[0].params[0]\" (line 9) "
                  "names first"},
        ErrorCase{"body_same_identifier",
                  kShow + "      body:\n        - name: user_id\n        - name: userId\n",
                  "description file \"$F\": \"metadata.endpoints[0].body[1]\" names the "
                  "attribute \"userId\", which becomes the Go identifier \"UserId\" as the "
                  "attribute \"user_id\" of \"metadata.endpoints[0].body[0]\" (line 9) does"},
        ErrorCase{"params_map", kShow + "      params: {a: 1}\n",
                  "description file \"$F\": \"metadata.endpoints[0].params\" must be a list, not a "
                  "map"},
        ErrorCase{"body_text", kShow + "      body: x\n",
                  "description file \"$F\": \"metadata.endpoints[0].body\" must be a list, not "
                  "text"},
        // Without its verb the endpoint had no route: dropped from one document, broken code in
        // another.
        ErrorCase{"verb_misspelt", kHead + "    - method: show\n      route:\n        pots: /\n",
                  "description file \"$F\": \"metadata.endpoints[0].route.pots\" is not an HTTP "
                  "verb; the verbs are get, head, post, put, delete, options, trace, connect, "
                  "patch; did you mean \"post\"?"},
        ErrorCase{"verb_upper_case", kHead + "    - method: show\n      route:\n        GET: /\n",
                  "description file \"$F\": \"metadata.endpoints[0].route.GET\" is not an HTTP "
                  "verb; the verbs are get, head, post, put, delete, options, trace, connect, "
                  "patch; did you mean \"get\"?"},
        // Wildcards match whatever their names: the second route would never be reached.
        ErrorCase{"route_twice",
                  kShow + "    - method: show\n      route:\n        get: /{userId}\n",
                  "description file \"$F\": \"metadata.endpoints[1].route.get\" repeats the route "
                  "GET /users/{userId} of the endpoint \"show\" ($F:7:9)"},
        ErrorCase{"absolute_route_twice",
                  kHead + "    - method: show\n      route:\n        get: //users/{id}\n" +
                      "    - method: show\n      route:\n        get: /{id}\n",
                  "description file \"$F\": \"metadata.endpoints[1].route.get\" repeats the route "
                  "GET /users/{id} of the endpoint \"show\" ($F:7:9)"},
        ErrorCase{"responses_text", kShow + "      responses: x\n",
                  "description file \"$F\": \"metadata.endpoints[0].responses\" must be a list, "
                  "not text"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(HttpApiParserTest, WildcardInApiAndServicePath) {
  Folder folder("dup_wildcard",
                Base("metadata:\n  service: user\n  path: /t/{tenant}\n  endpoints: []\n"));
  expr::RootExpr root;
  // The API-wide path is set before reading, so /{tenant} joined with /t/{tenant} names the tenant
  // wildcard twice.
  root.API->HTTP->Path = "/{tenant}";
  try {
    Read(root, folder.path());
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // what() returns a C string, hence the string comparison instead of a pointer comparison.
    EXPECT_STREQ(e.what(), "duplicate wildcard \"tenant\" in service base paths");
  }
  // An absolute service path is not checked.
  Folder absolute("abs_wildcard",
                  Base("metadata:\n  service: user\n  path: //t/{tenant}\n  endpoints: []\n"));
  expr::RootExpr other;
  other.API->HTTP->Path = "/{tenant}";
  // A service path starting with // does not take the API path, so no duplicate is found, and
  // Paths keeps the text as written.
  Read(other, absolute.path());
  EXPECT_THAT(other.API->HTTP->Services[0]->Paths, ElementsAre("//t/{tenant}"));
}

}  // namespace
}  // namespace vantor::dsl::parser
