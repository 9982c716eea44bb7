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

namespace vantor::openapi {
namespace {

namespace fs = std::filesystem;

class OpenapiDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vantor-openapi-XXXXXX").string();
    out_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(out_); }

  std::vector<std::string> Gen(const std::string& drume, const std::string& out) {
    std::ostringstream notices;
    return Generate(drume, (out_ / out).string(), "openapi", {{"version", std::string("v2")}},
                    notices);
  }
  // The definition names of a written document.
  std::vector<std::string> Definitions(const std::string& out) {
    YAML::Node doc = YAML::LoadFile((out_ / out / "document/openapi/swagger.yaml").string());
    std::vector<std::string> names;
    for (const auto& d : doc["definitions"]) names.push_back(d.first.as<std::string>());
    return names;
  }

  fs::path out_;
};

const std::string kShop = VANTOR_SOURCE_DIR "/examples/drumes/shop";
const std::string kRoutes = VANTOR_SOURCE_DIR "/tests/fixtures/openapi/routes";

TEST_F(OpenapiDriverTest, RunsDoNotShareDefinitions) {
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
  EXPECT_TRUE(Gen(kRoutes, "routes").empty());
}

TEST_F(OpenapiDriverTest, OtherCommandsWriteNothingButStillReadTheFolder) {
  std::ostringstream notices;
  EXPECT_TRUE(Generate(kRoutes, (out_ / "x").string(), "swagger", {}, notices).empty());
  EXPECT_THROW(Generate(kRoutes + "-missing", (out_ / "x").string(), "swagger", {}, notices),
               Error);
}

TEST_F(OpenapiDriverTest, AVersionThatIsNotTextIsAProgramFault) {
  std::ostringstream notices;
  EXPECT_THROW(Generate(kRoutes, (out_ / "x").string(), "openapi", {{"version", true}}, notices),
               Fault);
}

}  // namespace
}  // namespace vantor::openapi
