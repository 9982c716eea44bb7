/*
 * Exercises Generate on a temporary description folder. Layout errors must equal what a full model
 * read reports and must leave the tree unchanged. An unknown command must write nothing. A folder
 * scaffolded by all four commands must read back into the model with every value as given.
 * DriverTest builds the minimal layout in SetUp and removes it in TearDown. ReadError and Tree let
 * the cases compare read errors and folder contents before and after a run.
 */
#include "descriptions/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_mapped.h"
#include "dsl/expr/root.h"
#include "dsl/expr/schema.h"
#include "dsl/expr/types.h"
#include "dsl/parser/register.h"

namespace vantor::descriptions {
namespace {

namespace fs = std::filesystem;
using dsl::expr::AsObject;
using dsl::expr::AttributeExpr;
using ::testing::ElementsAre;

// Member names of an object type in declaration order. AsObject's result is dereferenced directly,
// so `type` must be an object type.
std::vector<std::string> Names(const dsl::DataType* type) {
  std::vector<std::string> names;
  for (const auto& m : *AsObject(type)) names.push_back(m.Name);
  return names;
}

// A description folder with the layout a run needs and nothing in it.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX suffix in place and returns that buffer, which dir_ copies. The
    // folder then gets the three directories and the minimal project.yaml that make up the layout.
    std::string tmpl = (fs::temp_directory_path() / "descriptions-driver-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
    for (const char* d : {"/schemas", "/services", "/api/http"}) fs::create_directories(dir_ + d);
    std::ofstream(dir_ + "/project.yaml")
        << "version: v1\nkind: Project\nmetadata:\n  name: shop\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Notices are discarded; only the returned paths are kept.
  std::vector<std::string> Gen(const std::string& command, const run::Options& options) {
    std::ostringstream notices;
    return Generate(dir_, command, options, notices);
  }

  // The message of the error a full read of the folder ends with, or "" when it succeeds.
  std::string ReadError() {
    // Runs the same full parse the model uses, so its error is the reference text the driver must
    // reproduce.
    dsl::expr::RootExpr root;
    dsl::DslContext ctx;
    ctx.RegisterRoot(&root);
    dsl::parser::RegisterParsers(ctx, &root, dir_);
    try {
      ctx.RunDSL();
    } catch (const Error& e) {
      return e.what();
    }
    return "";
  }

  // Full paths of every entry at any depth, for before-and-after equality checks.
  std::set<std::string> Tree() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) names.insert(e.path().string());
    return names;
  }

  std::string dir_;
};

TEST_F(DriverTest, MissingLayoutFailsWithTheReadersOwnError) {
  // Each case removes one of the four layout parts from a fresh folder. The expected message comes
  // from a real read, so the driver must pass the reader's error on verbatim. Tree equality shows
  // that nothing was written before the failure.
  for (const char* missing : {"/project.yaml", "/schemas", "/services", "/api/http"}) {
    SCOPED_TRACE(missing);
    // Called directly to rebuild the folder; the fixture still calls TearDown once more after the
    // test.
    TearDown();  // a fresh folder for every case
    SetUp();
    fs::remove_all(dir_ + missing);
    const std::string expected = ReadError();
    ASSERT_NE(expected, "");
    const std::set<std::string> before = Tree();
    try {
      // A valid attribute name, so only the missing layout part can make this fail.
      Gen("attribute", {{"attributeName", std::string("x")}});
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), expected);
    }
    EXPECT_EQ(Tree(), before);
  }
}

TEST_F(DriverTest, UnknownCommandWritesNothing) {
  const std::set<std::string> before = Tree();
  // "openapi" matches no command, so no generator runs even though the options would suit the
  // attribute command.
  EXPECT_THAT(Gen("openapi", {{"attributeName", std::string("x")}}), ::testing::IsEmpty());
  EXPECT_EQ(Tree(), before);
}

// What these commands write, together with the attribute files the CURD methods refer to, reads
// back into the model with every value as it was given, also those that had to be quoted.
TEST_F(DriverTest, ScaffoldedFolderReadsBack) {
  using Texts = std::vector<std::string>;
  // Writes one primitive attribute with the given type and description.
  auto attribute = [&](const std::string& name, const std::string& type,
                       const std::string& description) {
    Gen("attribute", {{"attributeName", name},
                      {"attributeDescription", description},
                      {"attributeTypeKey", std::string("primitive")},
                      {"attributeTypeValue", type}});
  };
  // Descriptions a plain YAML scalar would misread: a colon followed by a space, a number-like
  // "12" and a leading "#". Each must come back as text.
  attribute("orderId", "int64", "订单编号: 主键");
  attribute("offset", "int", "12");
  attribute("limit", "int", "#上限");
  attribute("count", "int64", "总数");
  // An array attribute in sub-folder common, written to attributes/common/tags.yaml; the schema
  // below refers to it just as "tags".
  Gen("attribute", {{"folderName", std::string("common")},
                    {"attributeName", std::string("tags")},
                    {"attributeDescription", std::string("标签")},
                    {"attributeTypeKey", std::string("array")},
                    {"attributeTypeValue", std::string("string")}});
  // Mixes references with inline names. "true" would read as a boolean if left unquoted, yet it
  // must come back as a string member.
  Gen("schema", {{"schemaName", std::string("order")},
                 {"schemaDescription", std::string("订单 #1")},
                 {"attributeRefs", Texts{"orderId", "tags"}},
                 {"attributeNames", Texts{"true", "remark"}}});
  // The CURD method name expands into five methods named after the service. The extra payload name
  // "note" is added to each of them, as the expected payloads show.
  Gen("service", {{"serviceName", std::string("order")},
                  {"serviceDescription", std::string("yes")},
                  {"methodName", std::string("CURD")},
                  {"methodDescription", std::string("订单")},
                  {"methodType", std::string("c")},
                  {"payloadAttributeNames", Texts{"note"}}});
  // Adds a method literally named "null" to the same service. Type "q" becomes a query, and its
  // result refers to count.
  Gen("service", {{"serviceName", std::string("order")},
                  {"methodName", std::string("null")},
                  {"methodDescription", std::string("a: b")},
                  {"methodType", std::string("q")},
                  {"resultAttributeRefs", Texts{"count"}}});
  Gen("api", {{"apiType", std::string("http")},
              {"apiName", std::string("order")},
              {"serviceName", std::string("order")},
              {"isBaseCurd", true}});

  // RunDSL throws on any read error, which fails the test here.
  dsl::expr::RootExpr root;
  dsl::DslContext ctx;
  ctx.RegisterRoot(&root);
  dsl::parser::RegisterParsers(ctx, &root, dir_);
  ctx.RunDSL();

  auto* order = dynamic_cast<dsl::expr::SchemaExpr*>(root.Schema("order"));
  ASSERT_NE(order, nullptr);
  // The text after " #" survives, so it was not read as a comment.
  EXPECT_EQ(order->Attribute()->Description, "订单 #1");
  EXPECT_THAT(Names(order), ElementsAre("orderId", "tags", "true", "remark"));
  const auto* fields = AsObject(order);
  EXPECT_EQ(fields->Attribute("orderId")->Type, dsl::expr::Int64());
  EXPECT_EQ(fields->Attribute("orderId")->Description, "订单编号: 主键");
  ASSERT_NE(dsl::expr::AsArray(fields->Attribute("tags")->Type), nullptr);
  EXPECT_EQ(fields->Attribute("true")->Type, dsl::expr::String());
  // "required: true" marks the referenced attribute itself.
  EXPECT_TRUE(fields->Attribute("orderId")->IsRequired("orderId"));
  // Inline names are not marked required, unlike references.
  EXPECT_FALSE(fields->Attribute("remark")->IsRequired("remark"));

  dsl::expr::ServiceExpr* service = root.Service("order");
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->Description, "yes");
  struct Method {
    std::string name, type, description;
    Texts payload, result;
  };
  // Methods come in file name order.
  const std::vector<Method> expected = {
      {"createOrder", "command", "创建订单", {"note"}, {"order"}},
      {"getOrder", "query", "返回订单", {"orderId", "note"}, {"order"}},
      {"listOrder", "query", "返回订单列表", {"offset", "limit", "note"}, {"count", "order"}},
      {"null", "query", "a: b", {}, {"count", "order"}},
      {"removeOrder", "command", "移除订单", {"orderId", "note"}, {"order"}},
      {"updateOrder", "command", "更新订单", {"orderId", "note"}, {"order"}},
  };
  // Six methods: the five from CURD plus "null". "null" sorts between listOrder and removeOrder.
  ASSERT_EQ(service->Methods.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const dsl::expr::MethodExpr* m = service->Methods[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(m->Name, expected[i].name);
    EXPECT_EQ(m->Type, expected[i].type);
    EXPECT_EQ(m->Description, expected[i].description);
    EXPECT_EQ(Names(m->Payload->Type), expected[i].payload);
    EXPECT_EQ(Names(m->Result->Type), expected[i].result);
    // Every result, including that of the non-CURD "null" method, has an "order" member typed by
    // the schema itself.
    EXPECT_EQ(AsObject(m->Result->Type)->Attribute("order")->Type, order);
  }
  // Index 2 is listOrder in that order. Its offset and limit keep their quoted descriptions and
  // are required, while note is not.
  const AttributeExpr* list_payload = service->Methods[2]->Payload;
  EXPECT_EQ(AsObject(list_payload->Type)->Attribute("offset")->Description, "12");
  EXPECT_EQ(AsObject(list_payload->Type)->Attribute("limit")->Description, "#上限");
  EXPECT_TRUE(AsObject(list_payload->Type)->Attribute("offset")->IsRequired("offset"));
  EXPECT_FALSE(AsObject(list_payload->Type)->Attribute("note")->IsRequired("note"));

  // The CURD API exposes the five CURD methods; the key wildcard is the payload's orderId.
  ASSERT_EQ(root.API->HTTP->Services.size(), 1u);
  // The single HTTP service. Its path "/orders" comes from the template's "/" + name + "s".
  const dsl::expr::HTTPServiceExpr* http = root.API->HTTP->Services[0];
  EXPECT_EQ(http->HttpServiceName, "order");
  EXPECT_THAT(http->Paths, ElementsAre("/orders"));
  struct Endpoint {
    std::string method, verb, path;
  };
  // Endpoints follow the template's order, not the file name order of the methods.
  const std::vector<Endpoint> endpoints = {
      {"createOrder", "POST", "/"},      {"updateOrder", "PUT", "/{orderId}"},
      {"getOrder", "GET", "/{orderId}"}, {"removeOrder", "DELETE", "/{orderId}"},
      {"listOrder", "GET", "/"},
  };
  ASSERT_EQ(http->HTTPEndpoints.size(), endpoints.size());
  for (size_t i = 0; i < endpoints.size(); ++i) {
    const dsl::expr::HTTPEndpointExpr* e = http->HTTPEndpoints[i];
    SCOPED_TRACE(endpoints[i].method);
    EXPECT_EQ(e->Method->Name, endpoints[i].method);
    ASSERT_EQ(e->Routes.size(), 1u);
    EXPECT_EQ(e->Routes[0]->Method, endpoints[i].verb);
    EXPECT_EQ(e->Routes[0]->Path, endpoints[i].path);
    // Only key routes have a path parameter. Its Int64 type comes from the orderId attribute in
    // the method's payload.
    if (endpoints[i].path == "/{orderId}") {
      const AttributeExpr* key = e->PathParams()->Members()->Attribute("orderId");
      ASSERT_NE(key, nullptr);
      EXPECT_EQ(key->Type, dsl::expr::Int64());  // typed by the method's payload
    }
  }
  // The list endpoint's query parameters are the two the template declares under params.
  EXPECT_THAT(Names(http->HTTPEndpoints[4]->QueryParams()->Members()),
              ElementsAre("offset", "limit"));
}

}  // namespace
}  // namespace vantor::descriptions
