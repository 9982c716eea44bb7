// The description file sub-commands: exact files written, flags, refusals and the layout check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A description folder "shop" with the layout every run needs and no description yet.
class DescriptionsTest : public ::testing::Test {
 protected:
  // SetUp builds the smallest layout a run accepts: project.yaml plus the schemas, services and
  // api/http folders. MissingLayoutFailsBeforeAnythingIsWritten removes each of these four in
  // turn.
  void SetUp() override {
    fs::create_directories(Dir() + "/schemas");
    fs::create_directories(Dir() + "/services");
    fs::create_directories(Dir() + "/api/http");
    Write("project.yaml", "version: v1\nkind: Project\nmetadata:\n  name: shop\n");
  }

  // Root keeps its trailing "/" because it is passed as -e and joined directly with the -n name
  // "shop". Dir is that join.
  std::string Root() const { return tmp_.path() + "/"; }
  std::string Dir() const { return tmp_.path() + "/shop"; }
  std::string Abs(const std::string& rel) const { return Dir() + "/" + rel; }

  // args is taken by value, so the caller's vector is not changed. "gen" and the sub-command go
  // first, and -e and -n go last, so every call targets this fixture's folder.
  Result Gen(const std::string& sub, std::vector<std::string> args) {
    args.insert(args.begin(), {"gen", sub});
    args.insert(args.end(), {"-e", Root(), "-n", "shop"});
    return RunVantor(args);
  }

  std::string Read(const std::string& rel) const { return Slurp(Abs(rel)); }

  // ofstream does not create folders, so the parent folders are made first. Binary mode writes
  // "\n" unchanged on every platform, which the exact-content checks rely on.
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(Abs(rel)).parent_path());
    std::ofstream(Abs(rel), std::ios::binary) << text;
  }

  // Every file and folder under the description folder, relative to it.
  std::set<std::string> Tree() const {
    // Relative paths in a sorted set allow a plain equality check between two snapshots. That
    // check catches any added or removed file or folder, but not changed file contents.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(Dir())) {
      names.insert(fs::relative(e.path(), Dir()).string());
    }
    return names;
  }

  // What a successful run prints: the notice for every written file, then the sorted paths.
  std::string Printed(const std::vector<std::string>& rels) const {
    // The notices keep the order given, which must be the order the tool writes the files. The
    // paths are sorted as absolute strings and joined by "\n" with one final newline. For
    // {"attributes/price.yaml"}, the output is one notice line, then the absolute path, then "\n".
    std::set<std::string> sorted;
    for (const auto& r : rels) sorted.insert(Abs(r));
    std::string notices, paths;
    for (const auto& r : rels) notices += "没有可用于此文件:" + Abs(r) + "的代码格式化工具\n";
    for (const auto& p : sorted) paths += (paths.empty() ? "" : "\n") + p;
    return notices + paths + "\n";
  }

  TempDir tmp_;
};

// Both runs must produce byte-identical text, including the trailing space after "type:". --afn
// changes only the folder under attributes.
TEST_F(DescriptionsTest, AttributeFileGoesToItsFolder) {
  const std::string price =
      "version: v1\n"
      "kind: Attribute\n"
      "metadata:\n"
      "  name: price\n"
      "  description: attribute描述说明\n"
      "  type: \n"
      "    array: int\n";
  Result top = Gen("drume-dsl-attribute", {"--an", "price", "--atk", "array", "--atv", "int"});
  ASSERT_EQ(top.status, 0) << top.err;
  EXPECT_EQ(top.out, Printed({"attributes/price.yaml"}));
  EXPECT_EQ(Read("attributes/price.yaml"), price);

  // The same attribute name in a sub-folder does not clash with attributes/price.yaml, and both
  // runs succeed.
  Result sub = Gen("drume-dsl-attribute",
                   {"--an", "price", "--afn", "goods", "--atk", "array", "--atv", "int"});
  ASSERT_EQ(sub.status, 0) << sub.err;
  EXPECT_EQ(sub.out, Printed({"attributes/goods/price.yaml"}));
  EXPECT_EQ(Read("attributes/goods/price.yaml"), price);

  // The defaults: a string attribute.
  ASSERT_EQ(Gen("drume-dsl-attribute", {"--an", "note", "--ad", "备注"}).status, 0);
  // With no --atk or --atv, the type is primitive string, and --ad fills the description.
  EXPECT_EQ(Read("attributes/note.yaml"),
            "version: v1\nkind: Attribute\nmetadata:\n  name: note\n  description: 备注\n"
            "  type: \n    primitive: string\n");
}

// Each --ars becomes a "ref" item marked required, in the order given. These come before every
// --ans item, which is written with a fixed description and a primitive string type.
TEST_F(DescriptionsTest, SchemaFileListsReferencesThenNamedAttributes) {
  Result r =
      Gen("drume-dsl-schema", {"--sn", "order", "--ars", "id", "--ars", "name", "--ans", "remark"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Printed({"schemas/order.yaml"}));
  EXPECT_EQ(Read("schemas/order.yaml"),
            "version: v1\n"
            "kind: Schema\n"
            "metadata:\n"
            "  name: order\n"
            "  description: schema描述说明\n"
            "  attributes:\n"
            "  - ref: id\n"
            "    required: true\n"
            "  - ref: name\n"
            "    required: true\n"
            "  - name: remark\n"
            "    description: Attribute描述\n"
            "    type: \n"
            "      primitive: string\n");

  // With no --ars or --ans, the file ends at "attributes:" with an empty list.
  ASSERT_EQ(Gen("drume-dsl-schema", {"--sn", "empty", "--sd", "空"}).status, 0);
  EXPECT_EQ(Read("schemas/empty.yaml"),
            "version: v1\nkind: Schema\nmetadata:\n  name: empty\n  description: 空\n"
            "  attributes:\n");
}

TEST_F(DescriptionsTest, ListFlagsTakeOneValueEachAsWritten) {
  // Values are not split: "a,b" stays one ref and "x y" stays one name.
  Result r = Gen("drume-dsl-schema", {"--sn", "s", "--ars", "a,b", "--ars", "c", "--ans", "x y"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(Read("schemas/s.yaml"),
              HasSubstr("  attributes:\n  - ref: a,b\n    required: true\n  - ref: c\n"
                        "    required: true\n  - name: x y\n"));

  // A second value after one occurrence is not taken by the flag.
  Result extra = Gen("drume-dsl-schema", {"--sn", "t", "--ars", "a", "b"});
  // The stray "b" is an extra positional argument and is rejected, and nothing is written for
  // schema t.
  EXPECT_EQ(extra.status, 1);
  EXPECT_FALSE(fs::exists(Abs("schemas/t.yaml")));
}

TEST_F(DescriptionsTest, CurdServiceWritesFiveMethods) {
  // An existing method file is left alone and not listed; the others are still written.
  Write("services/order/methods/getOrder.yaml", "kept\n");
  // The notices follow write order: service, create, update, remove, list. getOrder is missing
  // because its file was already there.
  Result r = Gen("drume-dsl-service", {"--sn", "order", "--mn", "CURD", "--md", "订单"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      Printed({"services/order/service.yaml", "services/order/methods/createOrder.yaml",
               "services/order/methods/updateOrder.yaml", "services/order/methods/removeOrder.yaml",
               "services/order/methods/listOrder.yaml"}));
  EXPECT_EQ(Read("services/order/methods/getOrder.yaml"), "kept\n");

  EXPECT_EQ(Read("services/order/service.yaml"),
            "version: v1\nkind: Service\nmetadata:\n  name: order\n"
            "  description: service描述说明\n");
  // Every CURD method except list ends its result with one item named after the service, with that
  // service's schema as its type.
  const std::string result_tail =
      "  result:\n"
      "  - name: order\n"
      "    type: \n"
      "      schema: order\n";
  // create has an empty payload. update, get and remove take the key ref, which is the service
  // name plus "Id": here "orderId".
  EXPECT_EQ(Read("services/order/methods/createOrder.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: createOrder\n  type: command\n  description: 创建订单\n"
            "  payload:\n" +
                result_tail);
  EXPECT_EQ(Read("services/order/methods/updateOrder.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: updateOrder\n  type: command\n  description: 更新订单\n"
            "  payload:\n  - ref: orderId\n    required: true\n" +
                result_tail);
  EXPECT_EQ(Read("services/order/methods/removeOrder.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: removeOrder\n  type: command\n  description: 移除订单\n"
            "  payload:\n  - ref: orderId\n    required: true\n" +
                result_tail);
  // list takes offset and limit, and its result puts a required count ref before the schema item.
  EXPECT_EQ(Read("services/order/methods/listOrder.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: listOrder\n  type: query\n  description: 返回订单列表\n"
            "  payload:\n  - ref: offset\n    required: true\n  - ref: limit\n    required: true\n"
            "  result:\n  - ref: count\n    required: true\n"
            "  - name: order\n    type: \n      schema: order\n");

  // get is written once its file is gone.
  fs::remove(Abs("services/order/methods/getOrder.yaml"));
  // Existing files are skipped one by one, so the rerun writes only the file that was removed.
  // service.yaml and the other methods already exist and are neither rewritten nor listed.
  Result again = Gen("drume-dsl-service", {"--sn", "order", "--mn", "CURD", "--md", "订单"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, Printed({"services/order/methods/getOrder.yaml"}));
  EXPECT_EQ(Read("services/order/methods/getOrder.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: getOrder\n  type: query\n  description: 返回订单\n"
            "  payload:\n  - ref: orderId\n    required: true\n" +
                result_tail);
}

// The given lists are copied only into the methods that keep them. For example, the payload ref
// productId appears in create and update, but get and list replace it with orderItemId or
// offset/limit. The result ref total is replaced by count in list. Named payload and result
// attributes stay in every method.
TEST_F(DescriptionsTest, CurdCopiesTheGivenListsAsEachMethodNeeds) {
  Result r = Gen("drume-dsl-service",
                 {"--sn", "orderItem", "--mn", "CURD", "--md", "明细", "--pars", "productId",
                  "--pans", "note", "--rars", "total", "--rans", "remark"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dir = "services/orderItem/methods/";
  const std::string names_and_tail =
      "  - name: note\n    description: Attribute描述\n    type: \n      primitive: string\n"
      "  result:\n";
  const std::string result_rest =
      "  - name: remark\n    description: Attribute描述\n    type: \n      primitive: string\n"
      "  - name: orderItem\n    type: \n      schema: orderItem\n";
  EXPECT_EQ(Read(dir + "createOrderItem.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: createOrderItem\n  type: command\n  description: 创建明细\n"
            "  payload:\n  - ref: productId\n    required: true\n" +
                names_and_tail + "  - ref: total\n    required: true\n" + result_rest);
  EXPECT_EQ(Read(dir + "updateOrderItem.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: updateOrderItem\n  type: command\n  description: 更新明细\n"
            "  payload:\n  - ref: productId\n    required: true\n"
            "  - ref: orderItemId\n    required: true\n" +
                names_and_tail + "  - ref: total\n    required: true\n" + result_rest);
  EXPECT_EQ(Read(dir + "getOrderItem.yaml"),
            "version: v1\nkind: Method\nmetadata:\n"
            "  name: getOrderItem\n  type: query\n  description: 返回明细\n"
            "  payload:\n  - ref: orderItemId\n    required: true\n" +
                names_and_tail + "  - ref: total\n    required: true\n" + result_rest);
  EXPECT_EQ(
      Read(dir + "listOrderItem.yaml"),
      "version: v1\nkind: Method\nmetadata:\n"
      "  name: listOrderItem\n  type: query\n  description: 返回明细列表\n"
      "  payload:\n  - ref: offset\n    required: true\n  - ref: limit\n    required: true\n" +
          names_and_tail + "  - ref: count\n    required: true\n" + result_rest);
}

// "q" gives query, "c" gives command, and no --mt gives command. Each case uses its own method
// name, m0 to m2, so the files do not collide.
TEST_F(DescriptionsTest, TheLetterQMakesAQueryAndCACommand) {
  struct Case {
    std::vector<std::string> flags;
    std::string type;
  };
  const std::vector<Case> cases = {
      {{"--mt", "q"}, "query"}, {{"--mt", "c"}, "command"}, {{}, "command"}};
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = "m" + std::to_string(i);
    std::vector<std::string> args = {"--sn",   "user",   "--mn",   name,
                                     "--pars", "userId", "--rans", "token"};
    args.insert(args.end(), cases[i].flags.begin(), cases[i].flags.end());
    Result r = Gen("drume-dsl-service", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read("services/user/methods/" + name + ".yaml"),
              "version: v1\nkind: Method\nmetadata:\n  name: " + name +
                  "\n  type: " + cases[i].type +
                  "\n  description: method描述说明\n"
                  "  payload:\n  - ref: userId\n    required: true\n"
                  "  result:\n"
                  "  - name: token\n    description: Attribute描述\n    type: \n"
                  "      primitive: string\n"
                  "  - name: user\n    type: \n      schema: user\n");
  }
}

// --curd writes five endpoints keyed on orderItemId. The path comes from --an: "orderItem" gives
// "/order-items". The trailing spaces after "endpoints:" and "post: /" are part of the exact
// output.
TEST_F(DescriptionsTest, CurdApiRoutesTheKeyOfTheMethods) {
  Result r = Gen("drume-dsl-api", {"--an", "orderItem", "--sn", "orderItem", "--curd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Printed({"api/http/orderItem.yaml"}));
  EXPECT_EQ(Read("api/http/orderItem.yaml"),
            "version: v1\n"
            "kind: HttpApi\n"
            "metadata:\n"
            "  service: orderItem\n"
            "  path: /order-items\n"
            "  endpoints: \n"
            "  - method: createOrderItem\n"
            "    route:\n"
            "      post: /  \n"
            "  - method: updateOrderItem\n"
            "    route:\n"
            "      put: /{orderItemId}\n"
            "  - method: getOrderItem\n"
            "    route:\n"
            "      get: /{orderItemId}\n"
            "  - method: removeOrderItem\n"
            "    route:\n"
            "      delete: /{orderItemId}\n"
            "  - method: listOrderItem\n"
            "    route:\n"
            "      get: /\n"
            "    params:\n"
            "      - name: offset\n"
            "      - name: limit\n");

  // The CURD file names a service this folder does not have; these commands do not mind.
  ASSERT_EQ(Gen("drume-dsl-api", {"--an", "users", "--sn", "user"}).status, 0);
  // Without --curd, the endpoints list is empty and the path comes from --an "users", not from the
  // service "user".
  EXPECT_EQ(Read("api/http/users.yaml"),
            "version: v1\nkind: HttpApi\nmetadata:\n  service: user\n  path: /users\n"
            "  endpoints:\n");
}

// A grpc API exits with 0 and prints only an empty line. The unchanged tree shows that no file or
// folder was made.
TEST_F(DescriptionsTest, ApiOtherThanHttpWritesNothing) {
  const std::set<std::string> before = Tree();
  Result r = Gen("drume-dsl-api", {"--at", "grpc", "--an", "order", "--sn", "order", "--curd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\n");
  EXPECT_EQ(Tree(), before);
}

// Plain text with spaces stays bare. A value is double-quoted, with escapes, when YAML would read
// it otherwise: it holds ": " or " #", starts with "#", is empty, holds a newline, or would read
// as a boolean, number or null.
TEST_F(DescriptionsTest, ValuesAreQuotedOnlyWhereYamlWouldReadThemOtherwise) {
  struct Case {
    std::string given;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"订单 明细", "订单 明细"},
      {"订单: 明细", "\"订单: 明细\""},
      {"备注 #1", "\"备注 #1\""},
      {"yes", "\"yes\""},
      {"12", "\"12\""},
      {"null", "\"null\""},
      {"", "\"\""},
      {"#tag", "\"#tag\""},
      {"a\nb", "\"a\\nb\""},
      {"say \"hi\": x", "\"say \\\"hi\\\": x\""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = "s" + std::to_string(i);
    ASSERT_EQ(Gen("drume-dsl-schema", {"--sn", name, "--sd", cases[i].given}).status, 0);
    EXPECT_THAT(Read("schemas/" + name + ".yaml"),
                HasSubstr("\n  description: " + cases[i].written + "\n  attributes:\n"))
        << cases[i].given;
  }
  // A name that YAML reads as a number stays text in every place it is written.
  ASSERT_EQ(Gen("drume-dsl-service", {"--sn", "007", "--mn", "1"}).status, 0);
  // The folder names use the raw text, while the name and schema values are quoted so they read
  // back as text.
  EXPECT_EQ(Read("services/007/methods/1.yaml"),
            "version: v1\nkind: Method\nmetadata:\n  name: \"1\"\n  type: command\n"
            "  description: method描述说明\n  payload:\n  result:\n"
            "  - name: \"007\"\n    type: \n      schema: \"007\"\n");
}

// The refused names contain a separator, are "." or "..", are empty, or are absolute. Each run
// must exit with 1, print the refusal on stderr and leave the tree unchanged.
TEST_F(DescriptionsTest, UnsafeNamesAreRefusedBeforeAnythingIsWritten) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"drume-dsl-attribute", {"--an", "a/b"}},
      {"drume-dsl-attribute", {"--an", ".."}},
      {"drume-dsl-attribute", {"--an", ""}},
      {"drume-dsl-attribute", {"--an", "x", "--afn", "."}},
      {"drume-dsl-attribute", {"--an", "x", "--afn", "..\\up"}},
      {"drume-dsl-schema", {"--sn", "../order"}},
      {"drume-dsl-service", {"--sn", "..", "--mn", "CURD"}},
      {"drume-dsl-service", {"--sn", "order", "--mn", "a/b"}},
      {"drume-dsl-api", {"--an", "/etc", "--sn", "order"}},
  };
  const std::set<std::string> before = Tree();
  for (const auto& [sub, args] : cases) {
    Result r = Gen(sub, args);
    EXPECT_EQ(r.status, 1) << sub << " " << ::testing::PrintToString(args);
    EXPECT_THAT(r.err, HasSubstr("不合法"));
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Tree(), before);
  // This checks that "../order" did not produce a file one level above the description folder.
  EXPECT_FALSE(fs::exists(tmp_.path() + "/order.yaml"));
}

// An attribute type with no kind or no value would be written as a type no reader accepts
// (`{"": string}`): refused naming what is missing.
TEST_F(DescriptionsTest, AnAttributeTypeWithoutKindOrValueIsRefused) {
  // An empty --atk or --atv is refused with a message naming the empty flag, and nothing is added.
  const std::set<std::string> before = Tree();
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--an", "x", "--atk", ""}, "attribute类型 attributeTypeKey 不能为空"},
           {{"--an", "x", "--atv", ""}, "attribute具体类型值 attributeTypeValue 不能为空"}}) {
    Result r = Gen("drume-dsl-attribute", args);
    EXPECT_EQ(r.status, 1) << ::testing::PrintToString(args);
    EXPECT_THAT(r.err, HasSubstr(message));
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Tree(), before);
}

TEST_F(DescriptionsTest, MissingLayoutFailsBeforeAnythingIsWritten) {
  struct Case {
    std::string remove;
    std::string message_start;
  };
  // A missing project.yaml gives a fixed message start. A missing folder has no fixed start, but
  // its message must name the folder.
  const std::vector<Case> cases = {
      {"project.yaml", "Fatal error config filefuns: "},
      {"schemas", ""},
      {"services", ""},
      {"api/http", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remove);
    // Each case works on its own copy of the fixture, so removing one item does not affect the
    // next case.
    TempDir other;
    fs::copy(Dir(), other.path() + "/shop", fs::copy_options::recursive);
    fs::remove_all(other.path() + "/shop/" + c.remove);
    std::set<std::string> before;
    // The snapshot is taken after the removal, so a difference shows only what the run itself
    // changed.
    for (const auto& e : fs::recursive_directory_iterator(other.path())) before.insert(e.path());

    Result r = RunVantor(
        {"gen", "drume-dsl-attribute", "--an", "x", "-e", other.path() + "/", "-n", "shop"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith(c.message_start));
    // For project.yaml, the message ends with a space and a newline. The folder cases check for
    // the removed name instead.
    if (c.remove == "project.yaml") {
      EXPECT_THAT(r.err, ::testing::EndsWith(" \n"));
    } else {
      EXPECT_THAT(r.err, HasSubstr(c.remove));
    }
    std::set<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(other.path())) after.insert(e.path());
    EXPECT_EQ(after, before);
  }
}

// The other descriptions are broken, and project.yaml is not even valid YAML, yet the attribute
// command succeeds. The layout check needs project.yaml to exist but does not parse it, unlike the
// missing-file case above.
TEST_F(DescriptionsTest, BrokenDescriptionsDoNotStopTheGenerators) {
  // A method refers to an attribute file that does not exist yet, and a schema to a schema that
  // is not there: a full read fails, yet the command that repairs the folder must run.
  Write("services/order/service.yaml",
        "version: v1\nkind: Service\nmetadata:\n  name: order\n  description: 订单\n");
  Write("services/order/methods/getOrder.yaml",
        "version: v1\nkind: Method\nmetadata:\n  name: getOrder\n  type: query\n"
        "  description: 返回订单\n  payload:\n  - ref: orderId\n    required: true\n");
  Write("schemas/order.yaml",
        "version: v1\nkind: Schema\nmetadata:\n  name: order\n  attributes:\n"
        "  - name: items\n    type:\n      array: nosuch\n");
  Write("project.yaml", "version: v1\nmetadata: [not, a, map\n");

  Result r = Gen("drume-dsl-attribute", {"--an", "orderId", "--atv", "int64"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Printed({"attributes/orderId.yaml"}));
}

// Each run lacks a flag its sub-command requires, and -a is not accepted as a short form of --an.
// Every case must fail with a parser error, and the tree must stay unchanged.
TEST_F(DescriptionsTest, MissingRequiredFlagsFail) {
  const std::vector<std::vector<std::string>> cases = {
      {"gen", "drume-dsl-schema", "--sn", "order", "-e", Root()},  // no -n
      {"gen", "drume-dsl-api", "--sn", "order", "-e", Root(), "-n", "shop"},
      {"gen", "drume-dsl-api", "--an", "order", "-e", Root(), "-n", "shop"},
      {"gen", "drume-dsl-service", "--sn", "order", "-e", Root(), "-n", "shop"},
      {"gen", "drume-dsl-service", "--mn", "CURD", "-e", Root(), "-n", "shop"},
      {"gen", "drume-dsl-schema", "-e", Root(), "-n", "shop"},
      {"gen", "drume-dsl-attribute", "-e", Root(), "-n", "shop"},
      {"gen", "drume-dsl-attribute", "-a", "x", "-e", Root(), "-n", "shop"},  // no short forms
  };
  const std::set<std::string> before = Tree();
  for (const auto& args : cases) {
    Result r = RunVantor(args);
    EXPECT_EQ(r.status, 1) << ::testing::PrintToString(args);
    EXPECT_THAT(r.err, HasSubstr("Error:"));
  }
  EXPECT_EQ(Tree(), before);
}

// gen's help must name each of these sub-commands. Each sub-command's help must list its flags
// with their texts, and for drume-dsl-attribute also its defaults primitive and string.
TEST_F(DescriptionsTest, HelpShowsFlagsWithTheirDescriptionsAndDefaults) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"drume-dsl-api",
       {"生成应用描述语言Api相关文件", "--at", "api类型：http;grpc;graphql，默认值http", "--an",
        "api名称", "--sn", "相关服务名称", "--curd", "是否包含curd接口，默认值不包含"}},
      {"drume-dsl-service",
       {"生成应用描述语言Service相关文件", "--sn", "service名称", "--sd", "service描述说明", "--mn",
        "method名称,当名称为CURD特殊字符串，生成相应基础curd应用描述文件", "--md", "method描述说明",
        "--mt", "method类型：c命令q查询", "--pars", "payload字段attribute引用名列表", "--pans",
        "payload字段attribute名称列表", "--rars", "result字段attribute引用名列表", "--rans",
        "result字段attribute名称列表"}},
      {"drume-dsl-schema",
       {"生成应用描述语言Schema文件", "--sn", "schema名称", "--sd", "schema描述说明", "--ars",
        "attribute引用名列表", "--ans", "attribute名称列表"}},
      {"drume-dsl-attribute",
       {"生成应用描述语言Attribute文件", "--afn", "attribute所在文件夹名称", "--an",
        "attribute名称", "--ad", "attribute描述说明", "--atk",
        "attribute类型:primitive,array,schema", "--atv", "attribute具体类型值", "primitive",
        "string"}},
  };
  Result gen = RunVantor({"gen", "--help"});
  for (const auto& [sub, texts] : cases) {
    EXPECT_THAT(gen.out, HasSubstr(sub));
    Result r = RunVantor({"gen", sub, "--help"});
    EXPECT_EQ(r.status, 0);
    for (const std::string& t : texts) EXPECT_THAT(r.out, HasSubstr(t)) << sub;
  }
}

}  // namespace
}  // namespace vantor::testing
