/*
 * Drives whole runs of the OpenAPI generator against example description folders, writing into a
 * fresh temporary folder for each test. The tests check that runs keep no definitions between them
 * and that an existing document is skipped. They also check that other commands only read the
 * folder and that a version that is not text is a Fault. The last test checks that an in-memory
 * reader gives the same document and the same input id as reading from disk.
 */
#include "openapi/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "codegen/regeneration.h"
#include "codegen/text_merge.h"
#include "dsl/engine/file_reader.h"
#include "openapi/commands.h"
#include "run/run.h"

namespace vantor::openapi {
namespace {

namespace fs = std::filesystem;

class OpenapiDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder, so each test writes
    // somewhere of its own; TearDown removes the folder with everything in it.
    std::string tmpl = (fs::temp_directory_path() / "vantor-openapi-XXXXXX").string();
    out_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(out_); }

  std::vector<std::string> Gen(const std::string& drume, const std::string& out) {
    std::ostringstream notices;
    // Every call runs the "openapi" command with version v2 and discards the notices.
    return Generate(drume, (out_ / out).string(), "openapi", {{"version", std::string("v2")}},
                    notices);
  }
  // The definition names of a written document.
  std::vector<std::string> Definitions(const std::string& out) {
    YAML::Node doc = YAML::LoadFile((out_ / out / "document/openapi/swagger.yaml").string());
    std::vector<std::string> names;
    // Reads the keys under definitions in the written YAML, in the order the file lists them.
    for (const auto& d : doc["definitions"]) names.push_back(d.first.as<std::string>());
    return names;
  }

  fs::path out_;
};

const std::string kShop = VANTOR_SOURCE_DIR "/examples/drumes/shop";
const std::string kRoutes = VANTOR_SOURCE_DIR "/tests/fixtures/openapi/routes";

TEST_F(OpenapiDriverTest, RunsDoNotShareDefinitions) {
  // The two folders alternate, so definitions from one run would show up in the next if a
  // generator outlived its run. Only the shop folder gives "addressRequestBody".
  ASSERT_EQ(Gen(kRoutes, "routes-first").size(), 1u);
  ASSERT_EQ(Gen(kShop, "shop").size(), 1u);
  ASSERT_EQ(Gen(kRoutes, "routes").size(), 1u);
  ASSERT_EQ(Gen(kShop, "shop-again").size(), 1u);
  EXPECT_THAT(Definitions("shop"), ::testing::Contains("addressRequestBody"));
  EXPECT_THAT(Definitions("routes"), ::testing::Not(::testing::Contains("addressRequestBody")));
  EXPECT_EQ(Definitions("routes"), Definitions("routes-first"));
  EXPECT_EQ(Definitions("shop"), Definitions("shop-again"));
}

TEST_F(OpenapiDriverTest, AnExistingDocumentIsNotWrittenAgain) {
  ASSERT_EQ(Gen(kRoutes, "routes").size(), 1u);
  // The second run finds the document already in place and writes nothing.
  EXPECT_TRUE(Gen(kRoutes, "routes").empty());
}

TEST_F(OpenapiDriverTest, OtherCommandsWriteNothingButStillReadTheFolder) {
  std::ostringstream notices;
  EXPECT_TRUE(Generate(kRoutes, (out_ / "x").string(), "swagger", {}, notices).empty());
  // A missing folder still throws, which shows the folder is read even when no generator is
  // registered for the command.
  EXPECT_THROW(Generate(kRoutes + "-missing", (out_ / "x").string(), "swagger", {}, notices),
               Error);
}

TEST_F(OpenapiDriverTest, AVersionThatIsNotTextIsAProgramFault) {
  std::ostringstream notices;
  // A bool given where text is expected is a Fault, not a user Error.
  EXPECT_THROW(Generate(kRoutes, (out_ / "x").string(), "openapi", {{"version", true}}, notices),
               Fault);
}

// A run reads through the reader its front end gives: a folder held in memory, under a path that
// does not exist on disk, gives the same document as the folder on disk, and the run records one
// id for what it read.
TEST_F(OpenapiDriverTest, ReadsTheDescriptionFolderThroughTheGivenReader) {
  dsl::MemoryReader memory;
  // Copies every regular file of the shop folder into memory under /in-memory/shop, keeping each
  // file's relative path.
  for (const auto& e : fs::recursive_directory_iterator(kShop)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    memory.Add("/in-memory/shop/" + fs::relative(e.path(), kShop).string(), text.str());
  }
  std::ostringstream notices;
  codegen::Regeneration regen;
  const run::Options options = {{"version", std::string("v2")}};
  ASSERT_EQ(run::GenerateFromTable(Commands(), "/in-memory/shop", (out_ / "memory").string(),
                                   "openapi", options, notices, &regen, &memory)
                .size(),
            1u);
  codegen::Regeneration from_disk;
  ASSERT_EQ(run::GenerateFromTable(Commands(), kShop, (out_ / "disk").string(), "openapi", options,
                                   notices, &from_disk)
                .size(),
            1u);
  auto text = [&](const std::string& out) {
    std::ifstream in(out_ / out / "document/openapi/swagger.yaml");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(text("memory"), text("disk"));
  // The same files by the same paths in the folder: the same inputs, whoever read them.
  EXPECT_EQ(regen.inputs, from_disk.inputs);
  // The input id must differ from the id of empty content, which shows the run recorded what it
  // read.
  EXPECT_NE(regen.inputs, codegen::ContentId(""));
}

}  // namespace
}  // namespace vantor::openapi
