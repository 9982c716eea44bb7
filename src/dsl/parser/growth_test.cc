// Description folders of extreme shapes read into the expected model: schemas combined along many
// paths, long nesting chains behind many endpoints, thousands of path wildcards, query parameters
// and referenced attribute files, and YAML nested past what the reader follows. Their sizes are
// ones where reading every path again, or scanning every member on each change, took seconds or
// did not end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/http.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/root.h"
#include "dsl/expr/testing.h"
#include "dsl/parser/register.h"
#include "dsl/parser/schema_parser.h"

namespace vantor::dsl::parser {
namespace {

using expr::testing::Names;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A folder "m" in memory with a project file and empty "services" and "api/http".
MemoryReader Folder() {
  MemoryReader files;
  files.Add("m/project.yaml", "metadata:\n  name: shop\n");
  files.Add("m/services/.keep", "");
  files.Add("m/api/http/.keep", "");
  files.Add("m/schemas/.keep", "");
  return files;
}

void Read(expr::RootExpr& root, const MemoryReader& files) {
  DslContext ctx;
  ctx.RegisterRoot(&root);
  RegisterParsers(ctx, &root, "m", files);
  ctx.RunDSL();
}

std::vector<std::string> Required(const expr::AttributeExpr* a) {
  return a->Validation ? a->Validation->Required : std::vector<std::string>{};
}

std::string Schema(const std::string& name, const std::string& attributes,
                   const std::vector<std::string>& combines = {}) {
  std::string text = "metadata:\n  name: " + name + "\n  attributes:\n" + attributes;
  if (!combines.empty()) text += "  combines:\n";
  for (const std::string& c : combines) text += "    - name: " + c + "\n";
  return text;
}

// Two schemas combine one: each combined member takes the position where it first appeared and
// the attribute set last, whichever path reached it.
TEST(CombinesTest, DiamondKeepsFirstPositionsAndLastAttributes) {
  MemoryReader files = Folder();
  files.Add("m/schemas/top.yaml", Schema("top", "    - name: t\n", {"left", "right"}));
  files.Add(
      "m/schemas/left.yaml",
      Schema("left", "    - name: l\n    - name: id\n      description: left id\n", {"bottom"}));
  files.Add("m/schemas/right.yaml", Schema("right", "    - name: r\n", {"bottom"}));
  files.Add("m/schemas/bottom.yaml",
            Schema("bottom",
                   "    - name: id\n      required: true\n      description: bottom id\n"
                   "      type:\n        primitive: int64\n    - name: b\n"));
  expr::RootExpr root;
  Read(root, files);
  auto object = [&](const std::string& name) { return expr::AsObject(root.Schema(name)); };
  EXPECT_THAT(Names(object("top")), ElementsAre("t", "l", "id", "b", "r"));
  EXPECT_THAT(Names(object("left")), ElementsAre("l", "id", "b"));
  EXPECT_THAT(Names(object("right")), ElementsAre("r", "id", "b"));
  EXPECT_THAT(Names(object("bottom")), ElementsAre("id", "b"));
  for (const char* name : {"top", "left", "right", "bottom"}) {
    const expr::AttributeExpr* id = object(name)->Attribute("id");
    EXPECT_EQ(id->Description, "bottom id") << name;
    EXPECT_EQ(id->Type, expr::Int64()) << name;
    EXPECT_THAT(Required(id), ElementsAre("id")) << name;
  }
}

// Thirty levels of two schemas, each combining both of the next level: 2^30 paths to the bottom.
TEST(CombinesTest, DeepDiamondIsReadOnce) {
  constexpr int kLevels = 30;
  MemoryReader files = Folder();
  auto name = [](int level, char side) { return "s" + std::to_string(level) + side; };
  for (int level = 1; level <= kLevels; ++level) {
    for (char side : {'a', 'b'}) {
      std::vector<std::string> combines;
      if (level < kLevels) combines = {name(level + 1, 'a'), name(level + 1, 'b')};
      files.Add("m/schemas/" + name(level, side) + ".yaml",
                Schema(name(level, side),
                       "    - name: id\n      description: " + name(level, side) +
                           "\n    - name: v" + name(level, side) + "\n",
                       combines));
    }
  }
  files.Add("m/schemas/top.yaml",
            Schema("top", "    - name: id\n    - name: vtop\n", {name(1, 'a'), name(1, 'b')}));
  expr::RootExpr root;
  Read(root, files);
  // In reading order: the a side down to the bottom, then the b side back up.
  std::vector<std::string> expected = {"id", "vtop"};
  for (int level = 1; level <= kLevels; ++level) expected.push_back("v" + name(level, 'a'));
  for (int level = kLevels; level >= 1; --level) expected.push_back("v" + name(level, 'b'));
  const expr::Object* top = expr::AsObject(root.Schema("top"));
  EXPECT_THAT(Names(top), ElementsAreArray(expected));
  // The last file read is the b side's bottom.
  EXPECT_EQ(top->Attribute("id")->Description, name(kLevels, 'b'));
  const expr::Object* middle = expr::AsObject(root.Schema(name(kLevels - 1, 'a')));
  EXPECT_THAT(Names(middle), ElementsAre("id", "v" + name(kLevels - 1, 'a'),
                                         "v" + name(kLevels, 'a'), "v" + name(kLevels, 'b')));
}

// Runs fn on a thread with a stack as large as a generation run has (reading recurses along
// combines chains) and rethrows what it throws.
void OnLargeStack(const std::function<void()>& fn) {
  struct Call {
    const std::function<void()>* fn;
    std::exception_ptr error;
  } call{&fn, nullptr};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size_t{1} << 30);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    auto* c = static_cast<Call*>(arg);
    try {
      (*c->fn)();
    } catch (...) {
      c->error = std::current_exception();
    }
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &call), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  if (call.error) std::rethrow_exception(call.error);
}

// The message of the Error reading `files` throws, or "" when it reads.
std::string ReadFailure(const MemoryReader& files) {
  expr::RootExpr root;
  try {
    OnLargeStack([&] { Read(root, files); });
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// A chain of combines one longer than the limit, its second half read first (through "a", which
// combines its middle): the chain from its start reaches that half already read, and is refused
// by the same names as when every schema of it is read again.
TEST(CombinesTest, ChainDeeperThanTheLimitIsRefusedThroughSchemasReadBefore) {
  constexpr int kSchemas = static_cast<int>(kMaxSchemaNesting) + 1;
  MemoryReader files = Folder();
  auto name = [](int i) {
    std::string digits = std::to_string(i);
    return "m" + std::string(5 - digits.size(), '0') + digits;
  };
  for (int i = 0; i < kSchemas; ++i) {
    std::vector<std::string> combines;
    if (i + 1 < kSchemas) combines = {name(i + 1)};
    files.Add("m/schemas/" + name(i) + ".yaml", Schema(name(i), "    - name: v\n", combines));
  }
  files.Add("m/schemas/a.yaml", Schema("a", "    - name: v\n", {name(kSchemas / 2)}));
  EXPECT_EQ(ReadFailure(files),
            "schema \"m00000\": combines nest more than 20000 levels deep "
            "(m00000 -> m00001 -> ... -> m20000)");
}

// A chain of schemas each combining the next, each with a member of its own, would copy the
// square of its length: refused once the members copied pass the bound, before memory grows.
TEST(CombinesTest, ChainsThatCopyTooManyMembersAreRefused) {
  constexpr int kSchemas = 3000;  // about 4.5 million copies
  MemoryReader files = Folder();
  for (int i = 0; i < kSchemas; ++i) {
    std::vector<std::string> combines;
    if (i + 1 < kSchemas) combines = {"c" + std::to_string(i + 1)};
    files.Add(
        "m/schemas/c" + std::to_string(i) + ".yaml",
        Schema("c" + std::to_string(i), "    - name: v" + std::to_string(i) + "\n", combines));
  }
  EXPECT_THAT(ReadFailure(files),
              ::testing::HasSubstr("combines copy more than 1000000 members in all; schema "));
}

// Thousands of schemas, each with an attribute taken from its own file in one of ten sub-folders.
TEST(RefTest, EveryRefFindsItsFileAmongThousands) {
  constexpr int kSchemas = 5000;
  MemoryReader files = Folder();
  for (int i = 0; i < kSchemas; ++i) {
    const std::string attr = "attr" + std::to_string(i);
    files.Add("m/attributes/group" + std::to_string(i % 10) + "/" + attr + ".yaml",
              "metadata:\n  name: " + attr + "\n  description: file " + std::to_string(i) +
                  "\n  type:\n    primitive: " + (i % 2 ? "int64" : "boolean") + "\n");
    files.Add("m/schemas/s" + std::to_string(i) + ".yaml",
              Schema("s" + std::to_string(i), "    - ref: " + attr + "\n"));
  }
  expr::RootExpr root;
  Read(root, files);
  for (int i = 0; i < kSchemas; ++i) {
    const expr::Object* o = expr::AsObject(root.Schema("s" + std::to_string(i)));
    ASSERT_THAT(Names(o), ElementsAre("attr" + std::to_string(i)));
    EXPECT_EQ(o->Attribute("attr" + std::to_string(i))->Type,
              i % 2 ? expr::Int64() : expr::Boolean());
    EXPECT_EQ(o->Attribute("attr" + std::to_string(i))->Description, "file " + std::to_string(i));
  }
}

// One service "svc" with a method "m" whose payload is `payload`, exposed by `endpoint`.
void AddEndpoint(MemoryReader& files, const std::string& payload, const std::string& endpoint) {
  files.Add("m/services/svc/service.yaml", "metadata:\n  name: svc\n");
  files.Add("m/services/svc/methods/m.yaml",
            "metadata:\n  name: m\n  type: query\n  description: d\n  payload:\n" + payload);
  files.Add("m/api/http/svc.yaml",
            "metadata:\n  service: svc\n  path: /svc\n  endpoints:\n  - method: m\n" + endpoint);
}

// The payload holds every wildcard and a note: the request body is what the path leaves.
TEST(HttpParamsTest, ThousandsOfWildcardsBecomeTypedPathParameters) {
  constexpr int kWildcards = 3000;
  MemoryReader files = Folder();
  std::string route = "    route:\n      get: /items";
  std::string payload;
  std::vector<std::string> names;
  for (int i = 0; i < kWildcards; ++i) {
    names.push_back("p" + std::to_string(i));
    route += "/{" + names.back() + "}";
    payload += "    - name: " + names.back() + "\n";
    if (i == 7) payload += "      type:\n        primitive: int64\n";
  }
  AddEndpoint(files, payload + "    - name: note\n", route + "\n");
  expr::RootExpr root;
  Read(root, files);
  const expr::HTTPEndpointExpr* e = root.API->HTTP->Services.at(0)->HTTPEndpoints.at(0);
  const expr::Object* params = e->Params->Members();
  ASSERT_THAT(Names(params), ElementsAreArray(names));
  EXPECT_EQ(params->Attribute("p7")->Type, expr::Int64());
  EXPECT_EQ(params->Attribute("p8")->Type, expr::String());
  EXPECT_THAT(Names(e->PathParams()->Members()), ElementsAreArray(names));
  EXPECT_TRUE(e->QueryParams()->IsEmpty());
  EXPECT_EQ(e->Body->Type->Name(), "MRequestBody");
  EXPECT_THAT(Names(expr::AsObject(e->Body->Type)), ElementsAre("note"));
}

TEST(HttpParamsTest, ThousandsOfQueryParametersKeepOrderAndTypes) {
  constexpr int kParams = 3000;
  MemoryReader files = Folder();
  std::string params = "    params:\n";
  std::vector<std::string> names;
  for (int i = 0; i < kParams; ++i) {
    names.push_back("q" + std::to_string(i));
    params += "    - name: " + names.back() + "\n      type:\n        primitive: int32\n";
  }
  // One parameter travels under another name.
  params += "    - name: mapped:X-Mapped\n";
  names.push_back("mapped");
  AddEndpoint(files, "    - name: q0\n    - name: note\n",
              "    route:\n      get: /items/{q1}\n" + params);
  expr::RootExpr root;
  Read(root, files);
  const expr::HTTPEndpointExpr* e = root.API->HTTP->Services.at(0)->HTTPEndpoints.at(0);
  ASSERT_THAT(Names(e->Params->Members()), ElementsAreArray(names));
  EXPECT_EQ(e->Params->ElemName("mapped"), "X-Mapped");
  // A payload member types its parameter; the others keep their declared types.
  EXPECT_EQ(e->Params->Members()->Attribute("q0")->Type, expr::String());
  EXPECT_EQ(e->Params->Members()->Attribute("q2")->Type, expr::Int32());
  EXPECT_EQ(e->Body->Type, expr::Empty());  // declared parameters: no request body
  std::vector<std::string> query = names;
  query.erase(query.begin() + 1);  // q1 is in the route
  expr::MappedAttributeExpr* query_params = e->QueryParams();
  EXPECT_THAT(Names(query_params->Members()), ElementsAreArray(query));
  EXPECT_EQ(query_params->ElemName("mapped"), "X-Mapped");
}

// The nested copies of a derived body: name by name down a chain of schemas that each nest the
// next, the copy of schema i is named s<i> + suffix and has the members of s<i>.
void ExpectSuffixedChain(const expr::RootExpr& root, const expr::DataType* type, int first,
                         int count, const std::string& suffix) {
  for (int i = first; i < count; ++i) {
    const std::string declared = "s" + std::to_string(i);
    auto* copy = dynamic_cast<const expr::SchemaExpr*>(type);
    ASSERT_NE(copy, nullptr) << declared;
    ASSERT_NE(copy, root.Schema(declared)) << declared;  // a copy, not the declared schema
    ASSERT_EQ(copy->SchemaName, declared + suffix);
    const expr::Object* members = expr::AsObject(copy);
    ASSERT_THAT(Names(members), ElementsAreArray(Names(expr::AsObject(root.Schema(declared)))));
    if (i + 1 < count) type = members->Attribute("next")->Type;
  }
}

// Every endpoint returns a schema of one long chain: every response body holds a copy of the rest
// of the chain, suffixed, and the declared schemas keep their names.
TEST(BodiesTest, LongNestingChainsBehindManyEndpoints) {
  constexpr int kSchemas = 3000, kMethods = 300, kStep = kSchemas / kMethods;
  MemoryReader files = Folder();
  for (int i = 0; i < kSchemas; ++i) {
    std::string attributes =
        "    - name: id\n      required: true\n      type:\n"
        "        primitive: int64\n";
    if (i + 1 < kSchemas) {
      attributes +=
          "    - name: next\n      type:\n        schema: s" + std::to_string(i + 1) + "\n";
    }
    files.Add("m/schemas/s" + std::to_string(i) + ".yaml",
              Schema("s" + std::to_string(i), attributes));
  }
  files.Add("m/services/svc/service.yaml", "metadata:\n  name: svc\n");
  std::string api = "metadata:\n  service: svc\n  path: /svc\n  endpoints:\n";
  for (int k = 0; k < kMethods; ++k) {
    const std::string m = "m" + std::to_string(k), s = "s" + std::to_string(k * kStep);
    files.Add("m/services/svc/methods/" + m + ".yaml",
              "metadata:\n  name: " + m + "\n  type: query\n  description: d\n  payload:\n" +
                  "    - name: id\n  result:\n    - name: items\n      type:\n        array: " + s +
                  "\n");
    api += "  - method: " + m + "\n    route:\n      post: /" + m + "\n    body:\n" +
           "    - name: item\n      type:\n        schema: " + s + "\n";
  }
  files.Add("m/api/http/svc.yaml", api);
  expr::RootExpr root;
  Read(root, files);
  const expr::HTTPServiceExpr* service = root.API->HTTP->Services.at(0);
  ASSERT_EQ(service->HTTPEndpoints.size(), static_cast<size_t>(kMethods));
  for (int k = 0; k < kMethods; ++k) {
    const expr::HTTPEndpointExpr* e = service->HTTPEndpoints[k];
    const expr::AttributeExpr* body = e->Responses.at(0)->Body;
    ASSERT_EQ(body->Type->Name(), "M" + std::to_string(k) + "ResponseBody");
    auto* items =
        dynamic_cast<const expr::Array*>(expr::AsObject(body->Type)->Attribute("items")->Type);
    ASSERT_NE(items, nullptr);
    // The whole chain of every tenth endpoint, the first links of the others.
    const int end = k % 10 ? std::min(k * kStep + 3, kSchemas) : kSchemas;
    ExpectSuffixedChain(root, items->ElemType->Type, k * kStep, end, "ResponseBody");
    ExpectSuffixedChain(root, expr::AsObject(e->Body->Type)->Attribute("item")->Type, k * kStep,
                        end, "RequestBody");
  }
  for (int i = 0; i < kSchemas; ++i) {
    ASSERT_EQ(root.Schema("s" + std::to_string(i))->Name(), "s" + std::to_string(i));
  }
}

// Copies are named once per walk: the copy of "user" becomes "userResponseBody", after which a
// declared schema of that name is taken as already named and keeps its name. A shared copy
// could not follow that, so such a folder gets copies of its own per body.
TEST(BodiesTest, DeclaredNameEqualToASuffixedOneStaysUnrenamed) {
  MemoryReader files = Folder();
  files.Add("m/schemas/user.yaml",
            Schema("user", "    - name: best\n      type:\n        schema: userResponseBody\n"));
  files.Add("m/schemas/userResponseBody.yaml",
            Schema("userResponseBody", "    - name: leaf\n      type:\n        schema: leaf\n"));
  files.Add("m/schemas/leaf.yaml", Schema("leaf", "    - name: v\n"));
  AddEndpoint(files, "    - name: id\n", "    route:\n      get: /a\n");
  files.Add("m/services/svc/methods/m.yaml",
            "metadata:\n  name: m\n  type: query\n  description: d\n  result:\n"
            "    - name: who\n      type:\n        schema: user\n");
  expr::RootExpr root;
  Read(root, files);
  const expr::AttributeExpr* body =
      root.API->HTTP->Services.at(0)->HTTPEndpoints.at(0)->Responses.at(0)->Body;
  const expr::DataType* user = expr::AsObject(body->Type)->Attribute("who")->Type;
  EXPECT_EQ(user->Name(), "userResponseBody");
  const expr::DataType* best = expr::AsObject(user)->Attribute("best")->Type;
  EXPECT_EQ(best->Name(), "userResponseBody");
  EXPECT_NE(best, root.Schema("userResponseBody"));
  // Not walked into: the schemas below it keep their names too.
  EXPECT_EQ(expr::AsObject(best)->Attribute("leaf")->Type->Name(), "leaf");
  EXPECT_NE(expr::AsObject(best)->Attribute("leaf")->Type, root.Schema("leaf"));
}

struct NestingCase {
  const char* name;
  std::string text;
  std::string message;  // what reading the file reports
};

void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.name; }

class NestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(NestingTest, DeepNestingIsNamedWithItsLine) {
  const NestingCase& c = GetParam();
  MemoryReader files = Folder();
  files.Add("m/schemas/user.yaml", c.text);
  expr::RootExpr root;
  try {
    Read(root, files);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// An attribute entry whose key x (which the reader refuses once it has read the file) holds
// block maps one level deeper per line, the innermost holding `tail`.
std::string Indented(int levels, const std::string& tail) {
  std::string text = "metadata:\n  name: user\n  attributes:\n    - name: a\n      x:\n";
  for (int i = 0; i < levels; ++i) text += std::string(8 + i, ' ') + "k:\n";
  return text + std::string(8 + levels, ' ') + tail + "\n";
}

// The entry's key x is refused once the file has been read: these files read.
const std::string kRead = "schema:user error: 不支持的original attribute metadata:x";
const std::string kHead = "metadata:\n  name: user\n  attributes:\n    - name: a\n      x: ";
std::string TooDeep(int line) {
  return "description file \"m/schemas/user.yaml\": line " + std::to_string(line) +
         ": collections nest more than 400 levels deep";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestingTest,
    ::testing::Values(
        NestingCase{"flow_lists", kHead + Repeat("[", 500) + Repeat("]", 500) + "\n", TooDeep(5)},
        NestingCase{"flow_maps_over_lines",
                    kHead + "\n" + Repeat("        {k:\n", 500) + "1" + Repeat("}", 500) + "\n",
                    TooDeep(401)},
        NestingCase{"block_maps", Indented(500, "v: 1"), TooDeep(402)},
        NestingCase{"tagged_flow", kHead + "!!seq " + Repeat("[", 500) + Repeat("]", 500) + "\n",
                    TooDeep(5)},
        NestingCase{"compact_entries", kHead + "\n        " + Repeat("- ", 500) + "1\n",
                    TooDeep(6)},
        NestingCase{"brackets_in_scalars",
                    kHead + "'" + Repeat("[", 500) + "'\n      y: \"" + Repeat("{", 500) +
                        "\"\n      z: a" + Repeat("[", 500) + "\n      w: |\n        " +
                        Repeat("[", 500) + "\n      # " + Repeat("[", 500) + "\n",
                    kRead},
        NestingCase{"deep_but_within", Indented(350, "v: [[[1]]]"), kRead}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::dsl::parser
