// The JSON Schemas in jsonschema/ against the reader: tests/oracles/check_json_schemas.py holds
// every description file we keep against the schema of its kind, and holds broken copies of a small
// folder against both the schemas and `vantor validate`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "go_toolchain.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;

// Fixture folders whose description folders the schemas refuse on purpose.
const std::set<std::string> kLeftOut = {
    // errors/ holds files the reader refuses; shop/ shows that keys outside lists match in any
    // case ("Metadata", "Primitive"), which the schemas, written in lower case, flag.
    "reader",
    // problems/ holds the mistakes `vantor validate` must report, several in each file.
    "validate",
    // Its service "ledger" has a method of type "event", which the service generators must
    // refuse (and the schema flags).
    "service",
};

bool HaveOracle() {
  return gotool::HaveTool("python3") &&
         std::system("python3 -c 'import yaml, jsonschema' 2>/dev/null") == 0;
}

bool HoldsDescriptionFolder(const fs::path& folder) {
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file() && e.path().filename() == "project.yaml") return true;
  }
  return false;
}

// The bundled example and every fixture folder holding description folders, found at run time so
// new fixtures are covered too.
std::vector<std::string> Roots() {
  const fs::path fixtures = fs::path(VANTOR_SOURCE_DIR) / "tests/fixtures";
  std::set<std::string> roots;
  for (const auto& e : fs::directory_iterator(fixtures)) {
    if (e.is_directory() && !kLeftOut.count(e.path().filename().string()) &&
        HoldsDescriptionFolder(e.path())) {
      roots.insert(e.path().string());
    }
  }
  std::vector<std::string> out = {VANTOR_SOURCE_DIR "/examples/drumes"};
  out.insert(out.end(), roots.begin(), roots.end());
  return out;
}

TEST(JsonSchemaTest, DescriptionFilesAndBrokenCopiesAgreeWithTheReader) {
  for (const std::string& left_out : kLeftOut) {
    EXPECT_TRUE(fs::is_directory(fs::path(VANTOR_SOURCE_DIR) / "tests/fixtures" / left_out))
        << left_out << " is left out but no longer exists";
  }
  if (!HaveOracle()) {
    GTEST_SKIP() << "python3 with yaml and jsonschema is not installed "
                    "(scripts/install-deps.sh --oracles)";
  }
  std::string command = "python3 '" VANTOR_SOURCE_DIR
                        "/tests/oracles/check_json_schemas.py' --schemas '" VANTOR_SOURCE_DIR
                        "/jsonschema' --vantor '" VANTOR_BINARY "'";
  for (const std::string& root : Roots()) command += " '" + root + "'";
  const std::string out = gotool::Capture(command);
  EXPECT_EQ(out.find("\n[exit status "), std::string::npos) << out;
}

}  // namespace
}  // namespace vantor::testing
