/*
 * Tests the read-model generator through a scratch workspace. The "slick" framework gives six
 * files, listed in sorted path order and matching golden copies, while no framework gives only the
 * DTO. A schema's attributes shape the Slick table, the DTO, the DAO and the actions. A
 * sub-project moves every file under its own root and package, and an unknown schema name raises
 * an error that lists the known schemas before anything is written. Each test builds the command's
 * options with Read and the expected paths with At.
 */
#include "scala_service/read/generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "scala_service/testing.h"

namespace vantor::scala_service::read {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::Scratch;

// The root of every generated path when no sub-project is given; the tails below are appended to
// it.
constexpr char kRoot[] = "src/main/scala/com/orvane/myshop/";
constexpr char kDto[] = "application/dto/UserDto.scala";
constexpr char kBehavior[] = "actor/behaviors/infrastructure/dao/UserDaoBehavior.scala";
constexpr char kDao[] = "infrastructure/dao/SlickUserDao.scala";
constexpr char kDaoTrait[] = "infrastructure/dao/UserDao.scala";
constexpr char kActions[] = "infrastructure/slick/dbIoAction/UserDbIoAction.scala";
constexpr char kSchema[] = "infrastructure/slick/schema/UserSchema.scala";

// For example, At(kDto) is kRoot followed by "application/dto/UserDto.scala".
std::string At(const std::string& tail) { return std::string(kRoot) + tail; }

// Binds the three option keys the command declares; sub defaults to empty, which keeps the files
// under kRoot.
run::Options Read(const std::string& model, const std::string& framework,
                  const std::string& sub = "") {
  return {{"modelName", model}, {"subProjectName", sub}, {"persistenceFramework", framework}};
}

// The expected order is the sorted path order: "actor/" sorts before "application/", and within
// infrastructure/dao "SlickUserDao" sorts before "UserDao" because 'S' < 'U'. A second run with
// unchanged inputs returns no files.
TEST(ReadModelTest, TheFixtureGivesTheCheckedFiles) {
  Scratch s;
  EXPECT_THAT(s.Gen("read", Read("user", "slick")),
              ElementsAre(EndsWith(At(kBehavior)), EndsWith(At(kDto)), EndsWith(At(kDao)),
                          EndsWith(At(kDaoTrait)), EndsWith(At(kActions)), EndsWith(At(kSchema))));
  for (const std::string f : {kDto, kBehavior, kSchema, kDao, kDaoTrait, kActions}) {
    SCOPED_TRACE(f);
    // The golden file is named after the path's last segment, so kSchema is compared with
    // "read/UserSchema.scala".
    EXPECT_EQ(s.Output(At(f)), testing::Golden("read/" + f.substr(f.rfind('/') + 1)));
  }
  EXPECT_TRUE(s.Gen("read", Read("user", "slick")).empty());
}

// With no framework only the DTO is produced; "slick" adds the behaviour, both DAO files, the
// actions and the table schema.
TEST(ReadModelTest, ThePersistenceFrameworkChoosesTheFiles) {
  struct Case {
    std::string framework;
    std::vector<std::string> files;  // sorted
  } cases[] = {
      {"", {kDto}},
      {"slick", {kBehavior, kDto, kDao, kDaoTrait, kActions, kSchema}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framework);
    Scratch s;
    // ElementsAreArray checks the whole list in order, so one EndsWith matcher is built for each
    // expected tail.
    std::vector<::testing::Matcher<std::string>> expected;
    for (const std::string& f : c.files) expected.push_back(EndsWith(At(f)));
    EXPECT_THAT(s.Gen("read", Read("user", c.framework)), ElementsAreArray(expected));
  }
}

// userId and createTime are required while name is not, so only name becomes Option[String];
// createTime is a datetime, so its column holds a LocalDateTime and its database name is
// snake_case.
TEST(ReadModelTest, RequiredAndDatetimeFieldsShapeTheTable) {
  Scratch s;
  s.Write("schemas/user.yaml",
          "version: v1\nkind: Schema\nmetadata:\n  name: user\n  attributes:\n"
          "  - name: userId\n    required: true\n"
          "  - name: name\n"
          "  - name: createTime\n    required: true\n    type:\n      primitive: datetime\n");
  s.Gen("read", Read("user", "slick"));
  const std::string table = s.Output(At(kSchema));
  EXPECT_THAT(table, HasSubstr("class Users(tag: Tag) extends Table[(String,Option[String],"
                               "LocalDateTime)](tag, \"users\") {\n"
                               "    def userId = column[String](\"user_id\")\n"
                               "    def name = column[Option[String]](\"name\")\n"
                               "    def createTime = column[LocalDateTime](\"create_time\")\n\n"
                               "    def * = (userId,name,createTime)\n"));
  // Every column gets an index named after the table's snake name, then "_idx_", then the column's
  // snake name.
  for (const std::string index :
       {"def idxUserId = index(\"user_idx_user_id\", userId)",
        "def idxName = index(\"user_idx_name\", name)",
        "def idxCreateTime = index(\"user_idx_create_time\", createTime)"}) {
    EXPECT_THAT(table, HasSubstr(index));
  }
  // The DTO keeps a datetime as a String, while the optional name stays Option[String].
  EXPECT_THAT(s.Output(At(kDto)), HasSubstr("  name: Option[String],\n"
                                            "                              createTime: String,\n"));
  // The read side turns the datetime into text; the write side parses the event's time.
  EXPECT_THAT(s.Output(At(kDao)), HasSubstr("createTime = row._3.format(dateTimeFormatter),\n"));
  EXPECT_THAT(s.Output(At(kActions)),
              HasSubstr("LocalDateTime.parse(hadCreateUser.occurredOn, dateTimeFormatter),\n"));
}

// The sub-project "order-svc" prefixes the directory and, without its hyphen, extends the package
// as "ordersvc".
TEST(ReadModelTest, ASubProjectMovesEveryFile) {
  Scratch s;
  const std::string root = "my-shop-order-svc/src/main/scala/com/orvane/myshop/ordersvc/";
  EXPECT_THAT(
      s.Gen("read", Read("user", "slick", "order-svc")),
      ElementsAre(EndsWith(root + kBehavior), EndsWith(root + kDto), EndsWith(root + kDao),
                  EndsWith(root + kDaoTrait), EndsWith(root + kActions), EndsWith(root + kSchema)));
  EXPECT_THAT(s.Output(root + kDto),
              HasSubstr("\npackage com.orvane.myshop.ordersvc.application.dto\n"));
  EXPECT_THAT(s.Output(root + kDao),
              HasSubstr("\nimport com.orvane.myshop.ordersvc.infrastructure.slick.postgres."
                        "CustomPostgresProfile.api._\n"));
}

// The error lists the schemas there are in alphabetical order, and WroteNothing confirms that the
// check comes before any output.
TEST(ReadModelTest, AMissingSchemaIsNamedAndNothingIsWritten) {
  Scratch s;
  try {
    s.Gen("read", Read("nobody", "slick"));
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(
        e.what(),
        "找不到名为nobody的schema，无法生成读模型；描述中的schema有：address, phone, user");
  }
  EXPECT_TRUE(s.WroteNothing());
}

}  // namespace
}  // namespace vantor::scala_service::read
