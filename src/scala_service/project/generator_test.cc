/*
 * Runs the project generator on a scratch output folder and checks several things: where its files
 * go, that a second run writes nothing, and that both builds pin the same versions. It also checks
 * which HTTP services Main serves, and that a bad parent module name is refused with nothing
 * written. Project builds the generator's options, and Relative strips the output folder from the
 * paths a run returns.
 */
#include "scala_service/project/generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "scala_service/testing.h"

namespace vantor::scala_service::project {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::Scratch;

// The default parent module, account, reappears as a package segment in Main's imports.
run::Options Project(const std::string& sub = "", const std::string& parent = "account") {
  return {{"subProjectName", sub}, {"parentModuleName", parent}};
}

// Paths relative to the output folder.
std::vector<std::string> Relative(const Scratch& s, const std::vector<std::string>& paths) {
  std::vector<std::string> relative;
  // Each path starts with the output folder and a separator, so both are cut.
  for (const std::string& p : paths) relative.push_back(p.substr(s.out().size() + 1));
  return relative;
}

TEST(ProjectTest, FilesLieInTheProjectOrItsSubProjectFolder) {
  const std::vector<std::string> files = {
      "build.sbt",
      "pom.xml",
      "project/build.properties",
      "src/main/resources/application.conf",
      "src/main/scala/com/orvane/P/Main.scala",
      "src/main/scala/com/orvane/P/actor/behaviors/domain/EntityEntityBehavior.scala",
      "src/main/scala/com/orvane/P/actor/http/protocol/json/ResponseJsonSupport.scala",
      "src/main/scala/com/orvane/P/actor/http/protocol/response/Responses.scala",
      "src/main/scala/com/orvane/P/common/EventProcessorSettings.scala",
      "src/main/scala/com/orvane/P/common/JacksonCborSerializable.scala",
      "src/main/scala/com/orvane/P/infrastructure/slick/postgres/CustomPostgresProfile.scala",
      "src/test/resources/application-test.conf",
  };
  struct Case {
    std::string sub, folder, package;
  } cases[] = {{"", "", "myshop"}, {"order-svc", "my-shop-order-svc/", "myshop/ordersvc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub);
    Scratch s;
    std::vector<std::string> want;
    for (std::string f : files) {
      const size_t at = f.find("/P/");
      // Replaces the one-letter P segment with the case's package, so .../P/Main.scala becomes
      // .../myshop/ordersvc/Main.scala for the sub-project.
      if (at != std::string::npos) f.replace(at + 1, 1, c.package);
      want.push_back(c.folder + f);
    }
    EXPECT_EQ(Relative(s, s.Gen("project", Project(c.sub))), want);
    // Written only when absent: a second run lists nothing.
    EXPECT_TRUE(s.Gen("project", Project(c.sub)).empty());
  }
}

TEST(ProjectTest, BuildsPinTheSameVersions) {
  Scratch s;
  s.Gen("project", Project());
  const std::string pom = s.Output("pom.xml"), sbt = s.Output("build.sbt");
  // Each pinned version must appear in both pom.xml and build.sbt, since both are filled from one
  // table.
  for (const char* pinned :
       {"2.13.12", "2.6.20", "10.2.10", "3.3.3", "5.0.4", "42.5.4", "2.12.5", "3.2.15"}) {
    EXPECT_THAT(pom, HasSubstr(pinned));
    EXPECT_THAT(sbt, HasSubstr(pinned));
  }
  EXPECT_THAT(s.Output("project/build.properties"), HasSubstr("sbt.version=1.9.9"));
  // The serialisation binding names the marker trait where the project declares it.
  EXPECT_THAT(s.Output("src/main/resources/application.conf"),
              HasSubstr("\"com.orvane.myshop.common.JacksonCborSerializable\" = jackson-cbor"));
}

TEST(ProjectTest, MainServesTheApisWhoseServiceHasASchema) {
  Scratch s;
  s.Gen("project", Project());
  const std::string main = s.Output("src/main/scala/com/orvane/myshop/Main.scala");
  EXPECT_THAT(main, HasSubstr("import com.orvane.myshop.actor.behaviors.domain.account."
                              "UserEntityBehavior"));
  EXPECT_THAT(main, HasSubstr("new UserRoute(userServiceActor).userRoute(),"));

  // Without a schema named like the service there is no entity behaviour to serve.
  Scratch bare;
  // Removing the user schema file leaves the user service without a schema of its name.
  bare.Remove("schemas/user.yaml");
  bare.Gen("project", Project());
  EXPECT_THAT(bare.Output("src/main/scala/com/orvane/myshop/Main.scala"),
              Not(HasSubstr("UserRoute")));
}

TEST(ProjectTest, AParentModuleThatIsNoPackageSegmentIsRefused) {
  Scratch s;
  try {
    s.Gen("project", Project("", "../x"));
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("../x"));
  }
  // The refusal comes before any file is written.
  EXPECT_TRUE(s.WroteNothing());
}

}  // namespace
}  // namespace vantor::scala_service::project
