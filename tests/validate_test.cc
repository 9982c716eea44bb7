// `vantor validate` and `vantor schema` through the binary: every problem of a folder at once with
// its position, in both formats, the exit statuses, and that nothing is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;

// Validate passes this as the second argument of RunVantor, and the expected messages below give
// fixture paths relative to it, such as "tests/fixtures/validate/problems/...".
const std::string kSource = VANTOR_SOURCE_DIR;

// Splits on '\n' with getline, so a trailing newline adds no empty last element and empty output
// gives an empty vector; the output can then be compared line for line with kProblems.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Every path under root with its size and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  // Keys are full paths. Directories get only their modification time, and regular files get
  // "time/size", so any creation, removal, touch or resize under root changes the map.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // This is the raw tick count of the file clock. It is only ever compared with another snapshot
    // taken in the same process, so the unit does not matter.
    std::string stamp = std::to_string(e.last_write_time().time_since_epoch().count());
    if (e.is_regular_file()) stamp += "/" + std::to_string(e.file_size());
    out[e.path().string()] = stamp;
  }
  return out;
}

// One of each problem the command finds, each line checked by hand against the fixture's files.
const char* const kProblems[] = {
    "tests/fixtures/validate/problems/api/http/billing.yaml:2:3: "
    "解析httpApi错误，无效的service:billing",
    "tests/fixtures/validate/problems/api/http/order.yaml:8:5: "
    "解析httpApi错误，无效的method:cancelOrder",
    "tests/fixtures/validate/problems/api/http/order.yaml:13:7: description file "
    "\"tests/fixtures/validate/problems/api/http/order.yaml\": \"metadata.endpoints[2].route.get\" "
    "has the wildcard \"shopId\", which is neither a payload attribute of the method \"listOrder\" "
    "nor one of the endpoint's params",
    "tests/fixtures/validate/problems/attributes/unused.yaml:1:1: warning: attribute file "
    "\"tests/fixtures/validate/problems/attributes/unused.yaml\" is named by no \"ref\"",
    "tests/fixtures/validate/problems/schemas/Extra.YAML:1:1: description file "
    "\"tests/fixtures/validate/problems/schemas/Extra.YAML\": write its extension in lower case",
    "tests/fixtures/validate/problems/schemas/line.yaml:5:5: description file "
    "\"tests/fixtures/validate/problems/schemas/line.yaml\": line 5: the key \"name\" appears "
    "twice in one map",
    "tests/fixtures/validate/problems/schemas/order.yaml:8:5: warning: description file "
    "\"tests/fixtures/validate/problems/schemas/order.yaml\": \"metadata.attributes[1].ref\" names "
    "the attribute file \"note\", which gives no type: the attribute reads as a string",
    "tests/fixtures/validate/problems/schemas/order.yaml:9:5: description file "
    "\"tests/fixtures/validate/problems/schemas/order.yaml\": \"metadata.attributes[2].ref\" names "
    "the attribute file \"discount\", which is in neither "
    "\"tests/fixtures/validate/problems/attributes\" nor a folder inside it",
    "tests/fixtures/validate/problems/schemas/order.yaml:9:5: schema:order error: "
    "最终的attribute必须有一个name属性",
    "tests/fixtures/validate/problems/schemas/order.yaml:12:7: 未定义的schema描述: customer",
    "tests/fixtures/validate/problems/schemas/order.yaml:14:5: schema:order error: description "
    "file \"tests/fixtures/validate/problems/schemas/order.yaml\": "
    "\"metadata.attributes[4].required\" must be true or false, not text",
    "tests/fixtures/validate/problems/schemas/order.yaml:16:5: description file \"auditable\" not "
    "found in folder \"tests/fixtures/validate/problems/schemas\"",
    "tests/fixtures/validate/problems/schemas/orphan.yaml:4:3: warning: schema \"orphan\" is used "
    "by no method, HTTP endpoint or other schema",
    "tests/fixtures/validate/problems/schemas/orphan.yaml:5:3: warning: description file "
    "\"tests/fixtures/validate/problems/schemas/orphan.yaml\": \"metadata.atributes\" is not read "
    "and has no effect; the keys here are name, description, attributes, combines; did you mean "
    "\"attributes\"?",
    // The schema "line" did not read (its duplicate key), so the method naming it fails too.
    "tests/fixtures/validate/problems/services/order/methods/listOrder.yaml:7:7: "
    "无效的array定义line",
};

// For example, Validate({"--strict"}) runs `validate -e tests/fixtures/validate/ -n problems
// --strict`, with the default root read relative to kSource.
Result Validate(const std::vector<std::string>& extra, const std::string& name = "problems",
                const std::string& root = "tests/fixtures/validate/") {
  std::vector<std::string> args = {"validate", "-e", root, "-n", name};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunVantor(args, kSource);
}

TEST(ValidateTest, ReportsEveryProblemOfTheFolderWithItsPosition) {
  // With no options, problems go to stdout only. Stderr stays empty and the status is 1 because
  // errors are present.
  Result r = Validate({});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
  // ElementsAreArray checks order as well, so the report must come file by file and line by line,
  // exactly as kProblems lists it.
  EXPECT_THAT(Lines(r.out), ::testing::ElementsAreArray(kProblems));
  // Warnings become errors under --strict: the same problems, none marked as a warning.
  Result strict = Validate({"--strict"});
  EXPECT_EQ(strict.status, 1);
  std::vector<std::string> expected;
  for (std::string line : kProblems) {
    // This erases 9 characters from the space before "warning:", which is " warning:" without its
    // trailing blank. "x.yaml:1:1: warning: attribute" becomes "x.yaml:1:1: attribute".
    if (size_t at = line.find(" warning: "); at != std::string::npos) line.erase(at, 9);
    expected.push_back(line);
  }
  EXPECT_THAT(Lines(strict.out), ::testing::ElementsAreArray(expected));
}

TEST(ValidateTest, JsonFormatHoldsTheSameProblems) {
  Result r = Validate({"--format", "json"});
  EXPECT_EQ(r.status, 1) << r.err;
  // The JSON array runs parallel to kProblems. Each object is rebuilt into the text form
  // "file:line:column: [warning: ]message" and compared entry by entry.
  nlohmann::json list = nlohmann::json::parse(r.out);
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), std::size(kProblems));
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& d = list[i];
    // Severity takes only the two values checked here. Anything else fails the expectation, with
    // the object printed beside it.
    const bool warning = d.at("severity") == "warning";
    EXPECT_TRUE(warning || d.at("severity") == "error") << d;
    std::string line = d.at("file").get<std::string>() + ":" +
                       std::to_string(d.at("line").get<int>()) + ":" +
                       std::to_string(d.at("column").get<int>()) + ": " +
                       (warning ? "warning: " : "") + d.at("message").get<std::string>();
    EXPECT_EQ(line, kProblems[i]);
  }
  // Under --strict the same list comes back, but no entry keeps the warning severity.
  nlohmann::json strict = nlohmann::json::parse(Validate({"--format", "json", "--strict"}).out);
  for (const auto& d : strict) EXPECT_EQ(d.at("severity"), "error") << d;
}

TEST(ValidateTest, CleanFolderPrintsItsCountsAndWarningsAloneDoNotFail) {
  // The bundled example has no problems. It prints one summary line with its counts, and the JSON
  // form of an empty report is "[]\n".
  Result r = Validate({}, "shop", "examples/drumes/");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "examples/drumes/shop: no problems found (4 schemas, 7 attribute files, 1 service, 6 "
            "methods, 1 HTTP service, 6 endpoints)\n");
  EXPECT_EQ(Validate({"--format", "json"}, "shop", "examples/drumes/").out, "[]\n");

  TempDir tmp;
  // The example is copied into a temporary folder so the extra attribute file never lands in the
  // source tree.
  fs::copy(kSource + "/examples/drumes/shop", tmp.path() + "/shop", fs::copy_options::recursive);
  // An attribute file that no "ref" names is only a warning. The status stays 0 without --strict
  // and becomes 1 with it.
  Write(tmp.path() + "/shop/attributes/spare.yaml", "metadata:\n  name: spare\n");
  const std::string root = tmp.path() + "/";
  Result warned = Validate({}, "shop", root);
  EXPECT_EQ(warned.status, 0) << warned.out;
  EXPECT_EQ(warned.out, tmp.path() + "/shop/attributes/spare.yaml:1:1: warning: attribute file \"" +
                            tmp.path() + "/shop/attributes/spare.yaml\" is named by no \"ref\"\n");
  EXPECT_EQ(Validate({"--strict"}, "shop", root).status, 1);
}

// What the reader refuses outright is a positioned error too, and the rest of the folder is still
// read: the schema "other" (used by nothing) is always reported beside it.
TEST(ValidateTest, RefusedInputsArePositionedAndReadingGoesOn) {
  struct Case {
    const char* name;
    std::string text;  // schemas/bad.yaml
    const char* at;    // the start of the expected line
  };
  std::string deep = "metadata:\n  name: bad\n  description: " + std::string(450, '[') +
                     std::string(450, ']') + "\n";
  const Case cases[] = {
      {"NUL byte", std::string("metadata:\n  name: b\0d\n", 22), "bad.yaml:2:10: "},
      {"invalid UTF-8", "metadata:\n  name: caf\xe9\n", "bad.yaml:2:12: "},
      {"nesting", deep, "bad.yaml:3:1: "},
      {"combines path", "metadata:\n  name: bad\n  combines:\n  - name: ../../secret/leak\n",
       "bad.yaml:4:5: "},
      {"empty name", "metadata:\n  name: bad\n  attributes:\n  - name: \"\"\n", "bad.yaml:4:5: "},
      {"no schema name", "# nothing here\n", "bad.yaml:1:1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string dir = tmp.path() + "/shop";
    // Each case gets a fresh folder with a project file and empty services and HTTP folders. The
    // only schemas are bad.yaml and other.yaml.
    Write(dir + "/project.yaml", "metadata:\n  name: shop\n");
    fs::create_directories(dir + "/services");
    fs::create_directories(dir + "/api/http");
    Write(dir + "/schemas/bad.yaml", c.text);
    Write(dir + "/schemas/other.yaml", "metadata:\n  name: other\n");
    Result r = Validate({}, "shop", tmp.path() + "/");
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> errors;
    for (const std::string& line : Lines(r.out)) {
      // Warnings are dropped from the output so that exactly one error line, the refusal of
      // bad.yaml, remains to be counted.
      if (line.find(": warning: ") == std::string::npos) errors.push_back(line);
    }
    ASSERT_EQ(errors.size(), 1u) << r.out;
    EXPECT_THAT(errors[0], ::testing::StartsWith(dir + "/schemas/" + c.at)) << r.out;
    // The warning for other.yaml shows that reading went on past the refused file.
    EXPECT_THAT(r.out, ::testing::HasSubstr(dir + "/schemas/other.yaml:2:3: warning: "));
  }
}

// A slip in a kind, a reference, a type or a name is an error naming the nearest known word when
// one is close; a word far from every known one gets no guess.
TEST(ValidateTest, MistakesNameTheNearestKnownWord) {
  struct Case {
    const char* file;
    const char* old_text;
    const char* new_text;
    // The message is matched against the line plus '\n', so a `says` ending in '\n' asserts that
    // the line ends there, with no "did you mean" guess after it.
    const char* says;  // after "FILE:LINE:COL: " of an error in `file`
  };
  const Case cases[] = {
      {"services/order/service.yaml", "kind: Service", "kind: Services",
       "\"kind\" is \"Services\", but a file in this folder describes a Service; did you mean "
       "\"Service\"?"},
      {"schemas/order.yaml", "kind: Schema", "kind: Method",
       "\"kind\" is \"Method\", but a file in this folder describes a Schema\n"},
      {"services/order/methods/createOrder.yaml", "schema: address", "schema: adress",
       "未定义的schema描述: adress; did you mean \"address\"?"},
      {"services/order/methods/createOrder.yaml", "ref: userId", "ref: usrId",
       "names the attribute file \"usrId\", which is in neither"},
      {"services/order/methods/createOrder.yaml", "ref: userId", "ref: usrId",
       "nor a folder inside it; did you mean \"userId\"?"},
      {"api/http/order.yaml", "primitive: float64", "primitive: flaot64",
       "无效的primitive定义:flaot64; did you mean \"float64\"?"},
      {"api/http/order.yaml", "method: getOrder", "method: getOrdr",
       "解析httpApi错误，无效的method:getOrdr; did you mean \"getOrder\"?"},
      {"api/http/order.yaml", "method: getOrder", "method: fetchAll",
       "解析httpApi错误，无效的method:fetchAll\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.new_text);
    TempDir tmp;
    fs::copy(kSource + "/examples/drumes/shop", tmp.path() + "/shop", fs::copy_options::recursive);
    const std::string path = tmp.path() + "/shop/" + c.file;
    std::string text = Slurp(path);
    // Asserting the old text is present ensures the edit really happens. Only its first occurrence
    // is replaced.
    ASSERT_NE(text.find(c.old_text), std::string::npos);
    text.replace(text.find(c.old_text), std::string(c.old_text).size(), c.new_text);
    Write(path, text);
    Result r = Validate({}, "shop", tmp.path() + "/");
    EXPECT_EQ(r.status, 1);
    bool found = false;
    for (const std::string& line : Lines(r.out)) {
      // A match must be an error line in the edited file: it starts with that path and a colon and
      // carries no warning marker. The two "usrId" cases check the two halves of one message.
      if (line.rfind(path + ":", 0) == 0 && (line + "\n").find(c.says) != std::string::npos &&
          line.find(": warning: ") == std::string::npos) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << r.out;
  }
}

// What a generator would refuse is said once, where the element it concerns is written: a member
// of a nested schema at that schema, not again at each schema, payload and endpoint using it. A
// folder the reader could read only in part is not checked for it.
TEST(ValidateTest, GeneratorRefusalsAreSaidOnceAtTheirElement) {
  TempDir tmp;
  fs::copy(kSource + "/examples/drumes/shop", tmp.path() + "/shop", fs::copy_options::recursive);
  // The schema order, read first, nests orderItem.
  const std::string item = tmp.path() + "/shop/schemas/orderItem.yaml";
  std::string text = Slurp(item);
  ASSERT_NE(text.find("  - name: price"), std::string::npos);
  // 15 is the length of "  - name: price", so the whole match is replaced and the name starts with
  // a digit.
  text.replace(text.find("  - name: price"), 15, "  - name: 9price");
  Write(item, text);
  Result r = Validate({}, "shop", tmp.path() + "/");
  EXPECT_EQ(r.status, 1);
  // The whole output is exactly this one line. The bad member is reported at orderItem.yaml:4:3
  // and not again where order or any payload or endpoint uses orderItem.
  EXPECT_EQ(r.out, item +
                       ":4:3: schema orderItem 的属性 \"9price\" 的名称不能用作Go字段名，"
                       "请修改描述中的名称\n");

  const std::string method = tmp.path() + "/shop/services/order/methods/payOrder.yaml";
  // An unclosed flow sequence leaves payOrder unreadable while the 9price edit is still in place.
  // The folder is then read only in part, so the Go field-name refusal must not appear.
  Write(method, "metadata:\n  name: [\n");
  Result partial = Validate({}, "shop", tmp.path() + "/");
  EXPECT_EQ(partial.status, 1);
  EXPECT_THAT(partial.out, ::testing::HasSubstr(method + ":"));
  EXPECT_THAT(partial.out, ::testing::Not(::testing::HasSubstr("Go字段名")));
}

TEST(ValidateTest, MissingFolderIsOneProblem) {
  TempDir tmp;
  // A folder that does not exist gives a single problem at 1:1 of the folder path and status 1.
  Result r = Validate({}, "nothing", tmp.path() + "/");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, tmp.path() + "/nothing:1:1: description folder \"" + tmp.path() +
                       "/nothing\" does not exist\n");
}

TEST(ValidateTest, WritesNothing) {
  TempDir cwd;
  // The fixture is snapshotted before the run so that any write to it, even one restoring the same
  // bytes, changes the modification times compared after.
  const fs::path fixture = kSource + "/tests/fixtures/validate/problems";
  const auto before = Snapshot(fixture);
  // This runs from an empty working directory with an absolute -e path. Afterwards the fixture
  // must be unchanged and the working directory still empty.
  Result r = RunVantor({"validate", "-e", kSource + "/tests/fixtures/validate/", "-n", "problems",
                        "--format", "json"},
                       cwd.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Snapshot(fixture), before);
  EXPECT_TRUE(fs::is_empty(cwd.path()));
}

TEST(SchemaCommandTest, PrintsTheKeptSchemaOfEachKindAndRefusesOthers) {
  // For each kind, the printed schema must equal jsonschema/<kind>.schema.json byte for byte and
  // parse as a JSON object.
  for (const char* kind : {"project", "attribute", "schema", "service", "method", "http"}) {
    Result r = RunVantor({"schema", kind});
    EXPECT_EQ(r.status, 0) << kind;
    EXPECT_EQ(r.out, Slurp(kSource + "/jsonschema/" + kind + ".schema.json")) << kind;
    EXPECT_TRUE(nlohmann::json::parse(r.out).is_object()) << kind;
  }
  // An unknown kind fails with status 1, and the error names the kind it refused.
  Result r = RunVantor({"schema", "table"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, ::testing::HasSubstr("table"));
}

}  // namespace
}  // namespace vantor::testing
