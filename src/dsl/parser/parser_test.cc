#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"
#include "dsl/expr/testing.h"
#include "dsl/parser/register.h"
#include "dsl/parser/schema_parser.h"

namespace vantor::dsl::parser {
namespace {

namespace fs = std::filesystem;
using expr::testing::Names;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kFixtures = std::string(VANTOR_SOURCE_DIR) + "/tests/fixtures/reader";

// Reads a description folder into root; throws what RunDSL throws.
void Read(expr::RootExpr& root, const std::string& folder) {
  DslContext ctx;
  ctx.RegisterRoot(&root);
  RegisterParsers(ctx, &root, folder);
  ctx.RunDSL();
}

std::vector<std::string> Required(const expr::AttributeExpr* a) {
  return a->Validation ? a->Validation->Required : std::vector<std::string>{};
}

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override { Read(root_, kFixtures + "/shop"); }
  expr::Object* SchemaObject(const std::string& name) {
    expr::CustomType* s = root_.Schema(name);
    return s ? expr::AsObject(s) : nullptr;
  }
  expr::RootExpr root_;
};

TEST_F(ShopTest, ProjectKeysFoldCaseAndScalarsBecomeText) {
  const expr::ProjectExpr* p = root_.Project;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name, "shop");
  EXPECT_EQ(p->Title, "1");
  EXPECT_EQ(p->Version, "1");
  EXPECT_EQ(p->Description, "20");
  EXPECT_EQ(p->Repository, "github.com/orvane/shop");
  ASSERT_NE(p->Contact, nullptr);
  EXPECT_EQ(p->Contact->Name, "Ann");
  EXPECT_EQ(p->Contact->Email, "ann@example.com");
  ASSERT_NE(p->Docs, nullptr);
  EXPECT_EQ(p->Docs->URL, "https://example.com/docs");
  EXPECT_EQ(p->License, nullptr);
}

TEST_F(ShopTest, SchemasInFileOrderWithLookupsByExactName) {
  std::vector<std::string> names;
  for (expr::CustomType* s : root_.Schemas) names.push_back(s->Name());
  EXPECT_THAT(names, ElementsAre("address", "audit", "int", "user"));  // README.md skipped
  EXPECT_EQ(root_.Schema("User"), nullptr);
  EXPECT_EQ(root_.Schema("user")->Attribute()->Description, "a customer");
  EXPECT_EQ(root_.Schema("int")->Attribute()->Description, "read from JSON");
  ASSERT_TRUE(root_.Schema("user")->Attribute()->Meta.has_value());  // prepared
}

TEST_F(ShopTest, AttributeEntriesResolveRefsTypesAndRequired) {
  expr::Object* user = SchemaObject("user");
  ASSERT_NE(user, nullptr);
  EXPECT_THAT(Names(user), ElementsAre("id", "code", "phone", "note", "owner", "home", "tags",
                                       "counts", "places", "nickname", "created"));
  // Only a ref: everything from the first sub-folder's file ("Primitive" matches there: the file's
  // keys are under metadata); the later sub-folder fills nothing the first gave.
  expr::AttributeExpr* id = user->Attribute("id");
  EXPECT_EQ(id->Type, expr::Int64());
  EXPECT_EQ(id->Description, "identifier");
  EXPECT_THAT(Required(id), ElementsAre("id"));
  // A top-level file sorting before the sub-folders ends the search; without "type" it is a string.
  EXPECT_EQ(user->Attribute("code")->Type, expr::String());
  EXPECT_EQ(user->Attribute("code")->Description, "top level");
  // A sub-folder sorting before the top-level file contributes first.
  EXPECT_EQ(user->Attribute("phone")->Type, expr::Int64());
  EXPECT_EQ(user->Attribute("phone")->Description, "from contact");
  // The entry's own keys win over the file's.
  expr::AttributeExpr* owner = user->Attribute("owner");
  EXPECT_EQ(owner->Type, expr::Int64());
  EXPECT_EQ(owner->Description, "own words");
  EXPECT_THAT(Required(owner), ElementsAre());
  // A combined schema replaces an attribute in its position and appends the rest.
  EXPECT_EQ(user->Attribute("note")->Description, "audit note");
  EXPECT_EQ(user->Attribute("created")->Type, expr::DateTime());
  // required on a schema-typed attribute adds nothing; on an array it does.
  EXPECT_EQ(user->Attribute("home")->Type, root_.Schema("address"));
  EXPECT_FALSE(user->Attribute("home")->Validation.has_value());
  EXPECT_THAT(Required(user->Attribute("tags")), ElementsAre("tags"));
  // "int" is a primitive keyword before it is a schema name.
  auto* counts = dynamic_cast<expr::Array*>(user->Attribute("counts")->Type);
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(counts->ElemType->Type, expr::Int());
  auto* places = dynamic_cast<expr::Array*>(user->Attribute("places")->Type);
  ASSERT_NE(places, nullptr);
  EXPECT_EQ(places->ElemType->Type, root_.Schema("address"));
  // A ref that matches no file is no error when the entry has a name.
  EXPECT_EQ(user->Attribute("nickname")->Type, expr::String());
  EXPECT_EQ(expr::AsObject(root_.Schema("address"))->Attribute("zip")->Type, expr::Int32());
}

TEST_F(ShopTest, ServicesAndMethods) {
  std::vector<std::string> services;
  for (expr::ServiceExpr* s : root_.Services) services.push_back(s->Name);
  // Folders in name order; "idle" has no method file and stays out; "nameless" has no
  // service.yaml; two folders give the name "users".
  EXPECT_THAT(services, ElementsAre("", "users", "users"));
  expr::ServiceExpr* users = root_.Service("users");
  ASSERT_EQ(users, root_.Services[1]);
  EXPECT_EQ(users->Description, "7");
  EXPECT_EQ(root_.Services[2]->Methods[0]->Type, "c");

  std::vector<std::string> methods;
  for (expr::MethodExpr* m : users->Methods) methods.push_back(m->Name);
  EXPECT_THAT(methods, ElementsAre("list", "create"));  // file name order

  expr::MethodExpr* list = users->Method("list");
  EXPECT_EQ(list->Description, "");
  EXPECT_EQ(list->Service, users);
  ASSERT_NE(expr::AsObject(list->Payload->Type), nullptr);
  EXPECT_NE(list->Payload->Type, expr::Empty());  // no payload: an empty object
  EXPECT_EQ(list->Result->Type, expr::Empty());   // no result: the empty schema

  expr::MethodExpr* create = users->Method("create");
  EXPECT_EQ(create->ExprName(), "service \"users\" method \"create\"");
  EXPECT_EQ(create->Description, "creates a user");
  EXPECT_THAT(Names(expr::AsObject(create->Payload->Type)), ElementsAre("name", "home"));
  EXPECT_THAT(Required(expr::AsObject(create->Payload->Type)->Attribute("name")),
              ElementsAre("name"));
  EXPECT_EQ(expr::AsObject(create->Result->Type)->Attribute("user")->Type, root_.Schema("user"));
}

// Error cases: each folder under errors/ holds only the files that matter and is laid over base/
// (project file, empty "schemas" and "services"), except the ones that test a missing piece.
struct ErrorCase {
  const char* name;
  std::string message;  // "$DIR" stands for the description folder
  bool exact = true;    // else a part of the message
  bool on_base = true;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ReaderErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderErrorTest, ReportsTheMessage) {
  const ErrorCase& c = GetParam();
  fs::path dir = fs::path(::testing::TempDir()) / ("vantor_reader_" + std::string(c.name));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  if (c.on_base) fs::copy(kFixtures + "/errors/base", dir, options);
  fs::copy(kFixtures + "/errors/" + c.name, dir, options);

  std::string expected = c.message;
  for (size_t at; (at = expected.find("$DIR")) != std::string::npos;) {
    expected.replace(at, 4, dir.string());
  }
  expr::RootExpr root;
  std::string message;
  try {
    Read(root, dir.string());
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    message = e.what();
    if (c.exact) {
      EXPECT_EQ(e.what(), expected);
    } else {
      EXPECT_THAT(e.what(), HasSubstr(expected));
    }
  }
  // A reading that reports instead of stopping finds the same problem, with the same text,
  // placed in the folder; parsing files on helper threads meanwhile changes nothing it finds.
  auto reported_read = [&](bool parse_ahead) {
    ReadReport report;
    report.parse_ahead = parse_ahead;
    expr::RootExpr reported;
    DslContext ctx;
    ctx.RegisterRoot(&reported);
    RegisterParsers(ctx, &reported, dir.string(), DiskFiles(), &report);
    for (const auto& parser : ctx.Parsers()) {
      Attempt(&report, Position{dir.string()}, [&] { parser->Parse(); });
    }
    std::vector<std::string> lines;
    for (const Diagnostic& d : report.Sorted()) {
      lines.push_back(d.where.file + ":" + std::to_string(d.where.line) + ":" +
                      std::to_string(d.where.column) + ": " + d.message);
    }
    return std::make_pair(report.Sorted(), lines);
  };
  const auto [diagnostics, lines] = reported_read(false);
  EXPECT_EQ(reported_read(true).second, lines);
  bool found = false;
  for (const Diagnostic& d : diagnostics) {
    if (d.message != message) continue;
    found = true;
    EXPECT_EQ(d.severity, Severity::kError);
    EXPECT_THAT(d.where.file, ::testing::StartsWith(dir.string()));
  }
  EXPECT_TRUE(found) << "not reported: " << message;
  fs::remove_all(dir);
}

const std::string kUser = "description file \"$DIR/schemas/user.yaml\": ";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderErrorTest,
    ::testing::Values(
        ErrorCase{"project_missing",
                  "Fatal error config filefuns: description file \"project\" not found in "
                  "folder \"$DIR\" \n",
                  true, false},
        ErrorCase{"project_toml",
                  "Fatal error config filefuns: description file \"$DIR/project.toml\": the toml "
                  "format is not supported; write description files in YAML \n"},
        ErrorCase{"project_bad_yaml",
                  "Fatal error config filefuns: description file \"$DIR/project.yaml\" is not "
                  "valid YAML: line 3, column",
                  false},
        ErrorCase{"project_name_map",
                  "unable to decode into struct: description file \"$DIR/project.yaml\": "
                  "\"metadata.name\" must be text, not a map \n"},
        ErrorCase{"project_metadata_list",
                  "unable to decode into struct: description file \"$DIR/project.yaml\": "
                  "\"metadata\" must be a map, not a list \n"},
        ErrorCase{"schemas_missing",
                  "cannot list folder \"$DIR/schemas\": No such file or directory", true, false},
        ErrorCase{"services_missing",
                  "cannot list folder \"$DIR/services\": No such file or directory", true, false},
        ErrorCase{"unsupported_key", "schema:user error: 不支持的original attribute metadata:Type"},
        ErrorCase{"no_name", "schema:user error: 最终的attribute必须有一个name属性"},
        ErrorCase{"bad_primitive", "无效的primitive定义:integer"},
        ErrorCase{"bad_array", "无效的array定义nothing"},
        ErrorCase{"unknown_schema", "未定义的schema描述: ghost"},
        ErrorCase{"two_type_keys", "attribute重复定义type参数"},
        ErrorCase{"required_empty_name", "解析Required出错，attribute必须有一个name属性"},
        ErrorCase{"type_key_case",
                  kUser + "\"metadata.attributes[0].type\" has the key \"Primitive\" (attribute "
                          "\"a\"); a type is one of primitive, array or schema"},
        ErrorCase{"empty_type", kUser + "\"metadata.attributes[0].type\" names no type (attribute "
                                        "\"a\"); write one of primitive, array or schema"},
        ErrorCase{"ref_type_empty",
                  "description file \"$DIR/attributes/weird.yaml\": \"metadata.type\" has the key "
                  "\"unknown\" (attribute \"weird\"); a type is one of primitive, array or schema"},
        ErrorCase{"required_not_bool",
                  "schema:user error: " + kUser +
                      "\"metadata.attributes[0].required\" must be true or false, not text"},
        ErrorCase{"attributes_not_list",
                  kUser + "\"metadata.attributes\" must be a list, not a map"},
        ErrorCase{"entry_not_map", "schema:user error: " + kUser +
                                       "\"metadata.attributes[0]\" must be a map, not text"},
        ErrorCase{"name_mismatch",
                  "description file \"account\" not found in folder \"$DIR/schemas\""},
        ErrorCase{"bad_yaml",
                  "description file \"$DIR/schemas/user.yaml\" is not valid YAML: line 4, column 5",
                  false},
        ErrorCase{"ref_without_attributes",
                  "schema:user error: cannot list folder \"$DIR/attributes\": No such file or "
                  "directory"},
        ErrorCase{"combines_cycle",
                  "schema \"a\": combines lead back to a schema being read: a -> b -> a"},
        ErrorCase{"combines_no_name", kUser + "\"metadata.combines[0]\" needs a \"name\""},
        ErrorCase{"method_no_name", "service:users的每个method必须有一个name属性"},
        ErrorCase{"method_no_type", "service:users的每个method必须有一个type属性"},
        ErrorCase{"method_payload_key", "不支持的original attribute metadata:foo"},
        ErrorCase{"method_result_not_list",
                  "description file \"$DIR/services/u/methods/m.yaml\": \"metadata.result\" must "
                  "be a list, not text"},
        ErrorCase{"duplicate_key", kUser + "line 5: the key \"name\" appears twice in one map"},
        ErrorCase{"duplicate_key_case", kUser.substr(0, kUser.size() - 2) +
                                            ": line 4: the key \"Description\" appears "
                                            "twice in one map"},
        ErrorCase{"nul_byte", kUser + "line 3 holds a NUL byte"},
        ErrorCase{"bad_utf8", kUser + "line 3 is not valid UTF-8"},
        ErrorCase{"combines_path", kUser +
                                       "\"metadata.combines[0].name\" must name a schema of the "
                                       "schemas folder, not \"../../secret\""},
        ErrorCase{"empty_name", "schema:user error: " + kUser +
                                    "\"metadata.attributes[0]\" has an empty \"name\""},
        ErrorCase{"schema_without_name",
                  "description file \"$DIR/schemas/account.yaml\": \"metadata.name\" is missing; "
                  "a schema file names its schema"},
        ErrorCase{"upper_case_extension",
                  "description file \"$DIR/schemas/address.YAML\": write its extension in lower "
                  "case"},
        // An alias inside the collection it names made every walk of the file endless; aliases
        // naming aliases, in a key the reader never reads, made it run for minutes.
        ErrorCase{"alias_cycle",
                  kUser + "line 4: the alias \"*m\" stands inside the collection it names"},
        ErrorCase{"alias_cycle_list",
                  kUser + "line 5: the alias \"*m\" stands inside the collection it names"},
        ErrorCase{"alias_expansion", kUser +
                                         "line 12: with the alias \"*a4\", the aliases of the file "
                                         "stand for more than 10000 nodes"},
        ErrorCase{"project_version_overflow",
                  "unable to decode into struct: description file \"$DIR/project.yaml\": "
                  "\"metadata.version\" is a number that does not fit in 64 bits \n"},
        // Escapes write control characters no generated file can carry: a NUL in a
        // description ended in a Go formatter error, one in a name was mangled.
        ErrorCase{"name_control", "schema:user error: " + kUser +
                                      "\"metadata.attributes[0].name\" holds the control "
                                      "character \\x00 in \"pa\\x00id\""},
        ErrorCase{"description_control",
                  "service \"users\": description file \"$DIR/services/u/methods/m.yaml\": "
                  "\"metadata.description\" holds the control character \\x00 in \"a\\x00b\""},
        // A name given twice was merged without a word; two names that become one Go field
        // declared it twice.
        ErrorCase{"same_name", kUser + "\"metadata.attributes[2]\" names the attribute \"a\" "
                                       "again, which \"metadata.attributes[0]\" (line 4) names "
                                       "first"},
        ErrorCase{"same_identifier",
                  kUser + "\"metadata.attributes[1]\" names the attribute \"a.b\", which becomes "
                          "the Go identifier \"AB\" as the attribute \"a-b\" of "
                          "\"metadata.attributes[0]\" (line 4) does"},
        ErrorCase{"same_identifier_combined",
                  kUser + "\"metadata.combines[0].name\" brings in the attribute \"user_id\" of "
                          "schema \"audit\", which becomes the Go identifier \"UserId\" as the "
                          "attribute \"userId\" of \"metadata.attributes[0]\" (line 4) does"},
        ErrorCase{"same_identifier_payload",
                  "description file \"$DIR/services/u/methods/m.yaml\": \"metadata.payload[1]\" "
                  "names the attribute \"X\", which becomes the Go identifier \"X\" as the "
                  "attribute \"x\" of \"metadata.payload[0]\" (line 5) does"},
        ErrorCase{"method_name_number",
                  "service \"users\": description file \"$DIR/services/u/methods/m.yaml\": "
                  "\"metadata.name\" must be text, not a number"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::dsl::parser

namespace vantor::dsl::parser {
namespace {

// The reader sees files only through its FileReader: a folder held in memory reads like one on
// disk, and its errors name the file as written.
TEST(MemoryFolderTest, ReadsDescriptionsGivenFromMemory) {
  MemoryReader files;
  files.Add("m/project.yaml", "metadata:\n  name: shop\n  repository: example/shop\n");
  files.Add("m/schemas/user.yaml",
            "metadata:\n  name: user\n  attributes:\n  - ref: userId\n  - name: name\n");
  files.Add("m/attributes/userId.yaml",
            "metadata:\n  name: userId\n  type:\n    primitive: int64\n");
  files.Add("m/services/.keep", "");
  files.Add("m/api/http/.keep", "");
  expr::RootExpr root;
  DslContext ctx;
  ctx.RegisterRoot(&root);
  RegisterParsers(ctx, &root, "m", files);
  ctx.RunDSL();
  ASSERT_NE(root.Schema("user"), nullptr);
  EXPECT_THAT(Names(expr::AsObject(root.Schema("user"))), ElementsAre("userId", "name"));
  EXPECT_EQ(root.Project->Repository, "example/shop");

  files.Add("m/schemas/bad.yaml", "metadata: [");
  expr::RootExpr again;
  DslContext ctx2;
  ctx2.RegisterRoot(&again);
  RegisterParsers(ctx2, &again, "m", files);
  try {
    ctx2.RunDSL();
    FAIL();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("description file \"m/schemas/bad.yaml\" is not valid YAML"));
  }
}

// Aliases that stay within the bound read as the nodes they name.
TEST(MemoryFolderTest, AliasesNameTheirNodes) {
  MemoryReader files;
  files.Add("m/project.yaml", "metadata:\n  name: shop\n");
  // Aliases of a four-level nest stand for 8,298 nodes.
  std::string nest = "x0: &a0 lol\n";
  for (int level = 1; level <= 4; ++level) {
    const std::string alias = "*a" + std::to_string(level - 1);
    nest += "x" + std::to_string(level) + ": &a" + std::to_string(level) + " [" + alias;
    for (int i = 1; i < 9; ++i) nest += ", " + alias;
    nest += "]\n";
  }
  files.Add("m/schemas/user.yaml",
            "metadata:\n  name: user\n  attributes:\n  - name: a\n    type: &t {primitive: int64}\n"
            "  - name: b\n    type: *t\n" +
                nest);
  files.Add("m/services/.keep", "");
  files.Add("m/api/http/.keep", "");
  expr::RootExpr root;
  DslContext ctx;
  ctx.RegisterRoot(&root);
  RegisterParsers(ctx, &root, "m", files);
  ctx.RunDSL();
  const expr::Object* user = expr::AsObject(root.Schema("user"));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->Attribute("a")->Type, expr::Int64());
  EXPECT_EQ(user->Attribute("b")->Type, expr::Int64());
}

}  // namespace
}  // namespace vantor::dsl::parser

namespace vantor::dsl::parser {
namespace {

// Chains of schemas nesting one another are measured without recursion, whichever schema of a
// chain comes first, and recursive schemas do not make a chain endless.
TEST(SchemaNestingTest, LongChainsAreRefusedByName) {
  expr::testing::Builder b;
  std::vector<expr::SchemaExpr*> chain;
  for (int i = 0; i < 30; ++i) {
    chain.push_back(b.Schema("s" + std::to_string(i), b.Obj({{"v", expr::String()}})));
  }
  for (int i = 0; i + 1 < 30; ++i) {
    static_cast<expr::Object*>(chain[i]->Attribute()->Type)
        ->Set("next",
              b.Att(i % 2 ? static_cast<expr::DataType*>(b.ArrayOf(chain[i + 1])) : chain[i + 1]));
  }
  // Recursive: the last schema lists itself.
  static_cast<expr::Object*>(chain[29]->Attribute()->Type)
      ->Set("self", b.Att(b.ArrayOf(chain[29])));
  std::vector<expr::CustomType*> all(chain.begin(), chain.end());
  EXPECT_NO_THROW(CheckSchemaNesting(all, 30));
  try {
    CheckSchemaNesting(all, 20);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("schema \"s0\" nests other schemas more than 20 levels deep "
                                    "(s0 -> s1 -> s2"));
  }
  // The middle of the chain first: the whole chain is still measured from s0.
  std::vector<expr::CustomType*> middle_first = {chain[15]};
  middle_first.insert(middle_first.end(), chain.begin(), chain.end());
  EXPECT_THROW(CheckSchemaNesting(middle_first, 20), Error);
}

}  // namespace
}  // namespace vantor::dsl::parser
