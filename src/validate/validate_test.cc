// What `vantor validate` finds in hostile description folders, read from memory: each problem a
// generation run refuses is reported with its position, and the reading goes on.
#include "validate/validate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vantor::validate {
namespace {

using ::testing::UnorderedElementsAreArray;

// One hostile folder: the files it adds to the base folder, as paths relative to "f/", and every
// line the text report must hold apart from unused-schema warnings.
struct Case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path under "f/", text
  std::vector<std::string> expected;                       // the lines of the text format
};

// gtest finds this overload by argument-dependent lookup and uses it in failure messages, so a
// failing case is shown by its name instead of all its file texts.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HostileFolderTest : public ::testing::TestWithParam<Case> {};

// The base folder has a project, a service "user" with a query method "show", and empty schemas
// and api/http folders kept by ".keep" files. The expectations assume the base adds no report
// lines of its own, so each case's lines come from its own files.
TEST_P(HostileFolderTest, ReportsEachProblem) {
  const Case& c = GetParam();
  dsl::MemoryReader files;
  files.Add("f/project.yaml", "metadata:\n  name: shop\n");
  files.Add("f/schemas/.keep", "");
  files.Add("f/services/user/service.yaml", "metadata:\n  name: user\n");
  files.Add("f/services/user/methods/show.yaml", "metadata:\n  name: show\n  type: query\n");
  files.Add("f/api/http/.keep", "");
  for (const auto& [path, text] : c.files) files.Add("f/" + path, text);
  // Schemas these folders leave unused are warned about; that is not what they show.
  std::vector<std::string> lines;
  // strict is false, so a warning keeps its "warning:" prefix and is listed as a warning, as in
  // deep_attribute_folder. Every file is read through the in-memory reader.
  std::istringstream text(FormatText(Validate("f", files), "f", false));
  for (std::string line; std::getline(text, line);) {
    // Any schema that no method uses produces a warning, as does a schema that only a case
    // defines; this substring drops those lines.
    if (line.find("is used by no method") == std::string::npos) lines.push_back(line);
  }
  // The report is sorted by file and position, but the expected lines are written in reading
  // order. An unordered match keeps the test from depending on how file names sort.
  EXPECT_THAT(lines, UnorderedElementsAreArray(c.expected));
}

const std::string kUser = "metadata:\n  name: user\n  attributes:\n";
const std::string kApi =
    "metadata:\n  service: user\n  path: /users\n  endpoints:\n  - method: show\n    route: {get: "
    "/}\n    responses:\n";

// The lambda names each instance after Case::name. gtest only accepts names made of letters,
// digits and underscores, which is why the case names use underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFolderTest,
    ::testing::Values(
        Case{"alias_cycle",
             {{"schemas/user.yaml", "version: v1\nmetadata: &m {name: user, x: *m}\n"}},
             {"f/schemas/user.yaml:2:30: description file \"f/schemas/user.yaml\": line 2: the "
              "alias \"*m\" stands inside the collection it names"}},
        Case{"numbers",
             {{"project.yaml", "metadata:\n  name: shop\n  version: 1e400\n"},
              {"api/http/user.yaml", kApi + "    - code: " + std::string(400, '9') +
                                         "\n    - code: 600\n    - code: 204\n"}},
             {"f/project.yaml:3:3: unable to decode into struct: description file "
              "\"f/project.yaml\": \"metadata.version\" is a number that does not fit in 64 bits",
              "f/api/http/user.yaml:8:7: description file \"f/api/http/user.yaml\": "
              "\"metadata.endpoints[0].responses[0].code\" is a number that does not fit in 64 "
              "bits",
              "f/api/http/user.yaml:9:7: description file \"f/api/http/user.yaml\": "
              "\"metadata.endpoints[0].responses[1].code\" must be a status code from 100 to 599, "
              "not 600"}},
        Case{"same_identifier",
             {{"schemas/user.yaml", kUser + "  - name: a-b\n  - name: a.b\n  - name: userId\n"
                                            "  combines:\n  - name: audit\n"},
              {"schemas/audit.yaml",
               "metadata:\n  name: audit\n  attributes:\n"
               "  - name: user_id\n"}},
             {"f/schemas/user.yaml:5:5: description file \"f/schemas/user.yaml\": "
              "\"metadata.attributes[1]\" names the attribute \"a.b\", which becomes the Go "
              "identifier \"AB\" as the attribute \"a-b\" of \"metadata.attributes[0]\" (line 4) "
              "does",
              "f/schemas/user.yaml:8:5: description file \"f/schemas/user.yaml\": "
              "\"metadata.combines[0].name\" brings in the attribute \"user_id\" of schema "
              "\"audit\", which becomes the Go identifier \"UserId\" as the attribute \"userId\" "
              "of \"metadata.attributes[2]\" (line 6) does"}},
        Case{"same_name",
             {{"schemas/user.yaml", kUser + "  - name: a\n  - ref: a\n"},
              {"attributes/a.yaml", "metadata:\n  name: a\n  type: {primitive: string}\n"}},
             {"f/schemas/user.yaml:5:5: description file \"f/schemas/user.yaml\": "
              "\"metadata.attributes[1]\" names the attribute \"a\" again, which "
              "\"metadata.attributes[0]\" (line 4) names first"}},
        Case{"deep_attribute_folder",
             {{"attributes/x/b/c/x.yaml", "metadata:\n  name: x\n"},
              {"attributes/x/empty/README.md", "not a description file\n"}},
             {"f/attributes/x/b:1:1: warning: folder \"f/attributes/x/b\" is never read: \"ref\" "
              "finds attribute files in \"f/attributes\" and the folders directly inside it, not "
              "deeper"}},
        Case{"control_characters",
             {{"schemas/user.yaml",
               kUser + "  - name: \"pa\\0id\"\n  - name: \"tab\\tid\"\n  - name: b\n"
                       "    description: \"a\\0b\"\n"},
              {"services/user/methods/list.yaml",
               "metadata:\n  name: \"li\\nst\"\n  type: query\n"}},
             {"f/schemas/user.yaml:4:5: schema:user error: description file "
              "\"f/schemas/user.yaml\": \"metadata.attributes[0].name\" holds the control "
              "character \\x00 in \"pa\\x00id\"",
              "f/schemas/user.yaml:5:5: schema:user error: description file "
              "\"f/schemas/user.yaml\": \"metadata.attributes[1].name\" holds the control "
              "character \\x09 in "
              "\"tab\\x09id\"",
              "f/schemas/user.yaml:7:5: schema:user error: description file "
              "\"f/schemas/user.yaml\": \"metadata.attributes[2].description\" holds the control "
              "character \\x00 in \"a\\x00b\"",
              "f/services/user/methods/list.yaml:2:3: service \"user\": description file "
              "\"f/services/user/methods/list.yaml\": \"metadata.name\" holds the control "
              "character \\x0a in \"li\\x0ast\""}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::validate
