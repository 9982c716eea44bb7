/*
 * Tests the domain generator by running the "domain" command in a Scratch copy of the fixture and
 * reading what it wrote. They compare the whole User.scala with a golden file, check folders and
 * packages for each sub-project and parent combination, check which methods and events each kind
 * of service method produces, and check that unusable inputs raise the expected message while
 * nothing is written.
 */
#include "scala_service/domain/generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "scala_service/testing.h"

namespace vantor::scala_service::domain {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Scratch;

// Where the fixture's user model lands with no sub-project and no parent.
constexpr char kUserFile[] = "src/main/scala/com/orvane/myshop/domain/User.scala";

// modelType is always anemicDomainModel here; sub-project and parent default to empty, which gives
// kUserFile.
run::Options Model(const std::string& name, const std::string& sub = "",
                   const std::string& parent = "") {
  return {{"modelName", name},
          {"modelType", std::string("anemicDomainModel")},
          {"parentPath", parent},
          {"subProjectName", sub},
          {"persistenceFramework", std::string("slick")}};
}

// Returns the error text, or a marker that HasSubstr will not match, so a missing error fails with
// the text shown.
std::string ErrorOf(Scratch& s, const run::Options& options) {
  try {
    s.Gen("domain", options);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// The second run shows that an existing file is neither overwritten nor listed.
TEST(DomainModelTest, TheFixtureGivesTheCheckedFile) {
  Scratch s;
  EXPECT_THAT(s.Gen("domain", Model("user")), ElementsAre(EndsWith(kUserFile)));
  EXPECT_EQ(s.Output(kUserFile), testing::Golden("domain/User.scala"));
  // Written only when absent: a second run lists nothing.
  EXPECT_TRUE(s.Gen("domain", Model("user")).empty());
}

// A sub-project adds a "my-shop-order-svc" folder and an "ordersvc" package segment before
// "domain"; a parent adds its own segment after it.
TEST(DomainModelTest, PackagesAndFoldersFollowSubProjectAndParent) {
  struct Case {
    std::string sub, parent, path, package;
  } cases[] = {
      {"", "", kUserFile, "com.orvane.myshop.domain"},
      {"", "account", "src/main/scala/com/orvane/myshop/domain/account/User.scala",
       "com.orvane.myshop.domain.account"},
      {"order-svc", "",
       "my-shop-order-svc/src/main/scala/com/orvane/myshop/ordersvc/domain/User.scala",
       "com.orvane.myshop.ordersvc.domain"},
      {"order-svc", "account",
       "my-shop-order-svc/src/main/scala/com/orvane/myshop/ordersvc/domain/account/User.scala",
       "com.orvane.myshop.ordersvc.domain.account"},
  };
  for (const Case& c : cases) {
    Scratch s;
    EXPECT_THAT(s.Gen("domain", Model("user", c.sub, c.parent)), ElementsAre(EndsWith(c.path)));
    EXPECT_THAT(s.Output(c.path), HasSubstr("\npackage " + c.package + "\n"));
  }
}

TEST(DomainModelTest, MethodsAndEventsByKindOfMethod) {
  Scratch s;
  s.Remove("api/http/user.yaml");  // it routes the methods removed here
  // Only a create command and queries: one event, no entity method, an empty class body.
  for (const char* m : {"updateUser", "removeUser", "freezeUser"}) {
    s.Remove(std::string("services/user/methods/") + m + ".yaml");
  }
  s.Gen("domain", Model("user"));
  std::string text = s.Output(kUserFile);
  // With no entity methods, the entity definition's closing ")" is directly followed by an empty
  // class body.
  EXPECT_THAT(text, HasSubstr("\n){\n  }\n\n  sealed trait DomainEvent {"));
  EXPECT_THAT(text, HasSubstr("final case class HadCreateUser("));
  EXPECT_THAT(text, Not(HasSubstr("def get")));
  EXPECT_THAT(text, Not(HasSubstr("HadGetUser")));
  EXPECT_THAT(text, Not(HasSubstr("HadListUser")));

  // Any other command: a method of its own name returning a copy, and its event.
  Scratch t;
  // Renaming freezeUser to freeze shows that the method and event names follow the name as
  // written, not the service's name.
  t.Edit("services/user/methods/freezeUser.yaml", "name: freezeUser", "name: freeze");
  t.Gen("domain", Model("user"));
  text = t.Output(kUserFile);
  EXPECT_THAT(text, HasSubstr("    def freeze(\n\tuserId: String,\n\treason: Option[String],\n"
                              "): User = {\n      copy()\n    }\n"));
  EXPECT_THAT(text, HasSubstr("  final case class HadFreeze(\n"));
}

// "nobody" has no schema, so receiving the option error rather than a lookup error proves the
// model type is refused first.
TEST(DomainModelTest, OtherModelTypesAreRefusedBeforeReading) {
  Scratch s;
  run::Options options = Model("nobody");  // not even the missing schema is looked up
  options["modelType"] = std::string("entity");
  try {
    s.Gen("domain", options);
    ADD_FAILURE() << "an unknown model type was accepted";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "modelType 的值 \"entity\" 无效：可选的值只有 anemicDomainModel（或不给出）");
  }
}

TEST(DomainModelTest, ASchemaWithoutAServiceHasNoMethodsOrEvents) {
  Scratch s;
  s.Gen("domain", Model("address"));
  const std::string text = s.Output("src/main/scala/com/orvane/myshop/domain/Address.scala");
  EXPECT_THAT(text, HasSubstr("  final case class Address (\n\tcity: String,\n\tstreet: "
                              "Option[String],\n){\n  }\n"));
  EXPECT_THAT(text, Not(HasSubstr("final case class Had")));
}

// Each case edits one fixture file or passes one bad option; the error must hold the expected text
// and no file may appear.
TEST(DomainModelTest, InputsItCannotUseAreRefusedBeforeWriting) {
  struct Case {
    const char* file;  // edited description file, or empty
    const char* from;
    const char* to;
    run::Options options;
    const char* want;
  } cases[] = {
      {"", "", "", Model("nobody"),
       "找不到名为nobody的schema，无法生成領域模型；描述中的schema有：address, phone, user"},
      {"", "", "", Model("user", "../up"), "子模块名称 \"../up\" 不能用作文件夹名称"},
      {"", "", "", Model("user", "", "../up"), "領域模型父模块路径 \"../up\" 不能用作Scala包名"},
      {"", "", "", Model("user", "", "type"), "領域模型父模块路径 \"type\" 不能用作Scala包名"},
      {"project.yaml", "name: my-shop", "name: \"\"", Model("user"), "项目名称为空"},
      {"project.yaml", "name: my-shop", "name: 2-shop", Model("user"),
       "项目名称 \"2-shop\" 去掉“-”后的 \"2shop\" 不能用作Scala包名"},
      {"services/user/methods/freezeUser.yaml", "name: freezeUser", "name: freeze-user",
       Model("user"), "服务 user 的方法名称 \"freeze-user\" 不能用在生成的Scala名称中"},
      {"schemas/user.yaml", "name: age", "name: \"a`ge\"", Model("user"),
       "schema user中的属性名称 \"a`ge\" 不能写成Scala标识符"},
  };
  for (const Case& c : cases) {
    Scratch s;
    // An empty file name means the case changes only options.
    if (*c.file) s.Edit(c.file, c.from, c.to);
    EXPECT_THAT(ErrorOf(s, c.options), HasSubstr(c.want)) << c.want;
    EXPECT_TRUE(s.WroteNothing());
  }
}

}  // namespace
}  // namespace vantor::scala_service::domain
