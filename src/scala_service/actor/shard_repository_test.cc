/*
 * Tests the shard repository generator through the "actor" command. Each test builds a Scratch
 * project, runs the generator with shardRepositoryBehavior options, and checks the written files
 * against golden files or exact Scala fragments. Shard builds those options and Behavior reads one
 * per-request behaviour from the account module's application folder. The cases cover file
 * placement for the root and a sub-project, paging in the repository's find, names and tags after
 * renaming the service, how each method kind talks to the repository, and refusing to write when
 * no schema matches the service.
 */
#include "scala_service/actor/shard_repository.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "scala_service/testing.h"

namespace vantor::scala_service::actor {
namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Scratch;

// The repository lies under infrastructure/repository with no "account" segment, unlike the
// behaviours in kDir, which carry the parent module.
constexpr char kRepository[] =
    "src/main/scala/com/orvane/myshop/actor/behaviors/infrastructure/repository/"
    "ShardUserRepositoryBehavior.scala";
constexpr char kDir[] = "src/main/scala/com/orvane/myshop/actor/behaviors/application/account/";

// An empty sub means the root project; the default name "user" matches the fixture's service and
// schema, so most tests need no edits.
run::Options Shard(const std::string& name = "user", const std::string& sub = "") {
  return {{"subProjectName", sub},
          {"actorType", std::string("shardRepositoryBehavior")},
          {"actorName", name},
          {"parentModuleName", std::string("account")}};
}

std::string Behavior(const Scratch& s, const std::string& file) {
  return s.Output(std::string(kDir) + file);
}

// The 8 written files are 1 repository, 1 proxy and 6 per-method behaviours, so the fixture's
// service has six methods.
TEST(ShardRepositoryTest, TheFixtureGivesTheCheckedFiles) {
  Scratch s;
  const std::vector<std::string> written = s.Gen("actor", Shard());
  EXPECT_EQ(written.size(), 8u);  // the repository, the proxy and one behaviour per method
  EXPECT_THAT(written, Contains(EndsWith(kRepository)));
  EXPECT_THAT(written, Contains(EndsWith(std::string(kDir) + "UserServiceBehavior.scala")));
  EXPECT_EQ(s.Output(kRepository), testing::Golden("shard/ShardUserRepositoryBehavior.scala"));
  for (const char* file : {"CreateUserBehavior.scala", "UpdateUserBehavior.scala"}) {
    EXPECT_EQ(Behavior(s, file), testing::Golden(std::string("shard/") + file)) << file;
  }
  // The proxy hands each request to the repository's shard region (a create also to the shard
  // entity's), not to the entity behaviour.
  EXPECT_EQ(Behavior(s, "UserServiceBehavior.scala"),
            testing::Golden("shard/UserServiceBehavior.scala"));
  // A second run over the same scratch reports no written files.
  EXPECT_TRUE(s.Gen("actor", Shard()).empty());
}

// A sub-project adds its own folder in front of the path and its name, without the hyphen, to the
// package: "order-svc" gives "ordersvc".
TEST(ShardRepositoryTest, TheRepositoryLiesUnderInfrastructureWithoutTheParent) {
  struct Case {
    std::string sub, path, package;
  } cases[] = {
      {"", kRepository, "com.orvane.myshop.actor.behaviors.infrastructure.repository"},
      {"order-svc",
       "my-shop-order-svc/src/main/scala/com/orvane/myshop/ordersvc/actor/behaviors/"
       "infrastructure/repository/ShardUserRepositoryBehavior.scala",
       "com.orvane.myshop.ordersvc.actor.behaviors.infrastructure.repository"},
  };
  for (const Case& c : cases) {
    Scratch s;
    // Written paths are reported under the scratch's "/out/" folder, so EndsWith matches whatever
    // the scratch root is.
    EXPECT_THAT(s.Gen("actor", Shard("user", c.sub)), Contains(EndsWith("/out/" + c.path)));
    // The newlines on both sides make this match the whole package line rather than the start of a
    // longer package name.
    EXPECT_THAT(s.Output(c.path), HasSubstr("\npackage " + c.package + "\n"));
  }
}

// count is the size of the whole map, even when a page is asked for. With offset 5 and no limit,
// the page is drop(5).take(20). With neither offset nor limit, the list is returned uncut.
TEST(ShardRepositoryTest, FindCutsTheListOnlyWhenAskedAndCountsAll) {
  Scratch s;
  s.Gen("actor", Shard());
  EXPECT_THAT(s.Output(kRepository),
              HasSubstr("          val count = users.size.toLong\n"
                        "          val all = users.values.toList\n"
                        "          val entities = if (offset.isDefined || limit.isDefined) "
                        "all.drop(offset.getOrElse(0)).take(limit.getOrElse(20)) else all\n"
                        "          Effect.reply(replyTo)(FindSuccess(count, entities))\n"));
}

TEST(ShardRepositoryTest, NamesAndTagsFollowTheService) {
  Scratch s;
  // Snake case keeps its underscore in the tags; the description stays out of interpolation.
  s.Remove("api/http/user.yaml");  // it names the service
  // The service and schema are renamed to userAccount, so the snake-case name becomes user_account
  // and shows whether the underscore survives.
  s.Edit("services/user/service.yaml", "name: user", "name: userAccount");
  s.Edit("schemas/user.yaml", "name: user\n", "name: userAccount\n");
  // The new description holds "${x}". The expectations below show it copied literally into plain
  // string concatenation, so no interpolation can expand it.
  s.Edit("schemas/user.yaml", "用户\"甲\"\\乙", "账户${x}");
  // Entities are kept by their id member and their names are unique: svc + "Id", svc + "Name".
  s.Edit("schemas/user.yaml", "name: userId", "name: userAccountId");
  s.Edit("schemas/user.yaml", "name: userName", "name: userAccountName");
  // The schema is copied under its new name and the old file removed, so only userAccount.yaml
  // defines it.
  s.Write("schemas/userAccount.yaml", Scratch::Read(s.drume() + "/schemas/user.yaml"));
  s.Remove("schemas/user.yaml");
  s.Gen("actor", Shard("userAccount"));
  const std::string text = s.Output(
      "src/main/scala/com/orvane/myshop/actor/behaviors/infrastructure/repository/"
      "ShardUserAccountRepositoryBehavior.scala");
  // The storage map's field is the plural of the lower-case name, userAccounts.
  EXPECT_THAT(text, HasSubstr("  final case class Storage(userAccounts: Map[String, UserAccount]) "
                              "extends State {\n"));
  EXPECT_THAT(text, HasSubstr("EntityTypeKey[InMessage](\"UserAccountRepository\")"));
  // Each tag uses the snake-case name; one of them appends n at runtime.
  EXPECT_THAT(text, HasSubstr("      case _: UserAccountUpdatedPersistentEvent => "
                              "Set(\"user_account-repository-update\", "
                              "\"user_account-repository-\" + n, "
                              "\"user_account-repository-event\")\n"));
  // The duplicate-name failure splices entity.userAccountName into the description.
  EXPECT_THAT(
      text,
      HasSubstr("AddFailure(\"账户${x}[\" + entity.userAccountName.toString + \"]已经存在\")"));
  EXPECT_THAT(text, HasSubstr("userAccounts + (entity.userAccountId -> entity)"));
  EXPECT_THAT(text, HasSubstr("UpdateFailure(\"无效的账户${x}操作\")"));
}

// A create gets both shard regions and builds its entity with DateTime. A remove finds the entity
// first and then removes it. A get adapts FindOneResult. A list passes the payload's offset and
// limit to FindQuery.
TEST(ShardRepositoryTest, EachKindTalksToTheRepositoryItsOwnWay) {
  Scratch s;
  s.Gen("actor", Shard());
  struct Case {
    const char* file;
    std::vector<std::string> want;
  } cases[] = {
      {"CreateUserBehavior.scala",
       {"  def apply(entityShardRegion: ActorRef[EntityEntityBehavior.InMessage], "
        "userRepositoryShardRegion: ActorRef[ShardUserRepositoryBehavior.InMessage]): "
        "Behavior[InMessage] = Behaviors.setup { context => {\n    import org.joda.time.DateTime\n",
        "        replyTo ! CreateUserFailData(\"创建失败，无效的分片实体\")\n"}},
      {"RemoveUserBehavior.scala",
       {"  def apply(userRepositoryShardRegion: ActorRef[ShardUserRepositoryBehavior.InMessage]): "
        "Behavior[InMessage] = Behaviors.setup { context => {\n    Behaviors.receiveMessage {\n",
        "ShardUserRepositoryBehavior.FindOneQuery(entityId, payloadData.userId.toString, "
        "adapter)\n",
        "ShardUserRepositoryBehavior.RemoveCommand(EntityEntityBehavior.DefaultEntityId, entity, "
        "adapter)\n",
        "replyTo ! RemoveUserSuccessData(entity)\n"}},
      {"GetUserBehavior.scala",
       {"  private final case class AdaptedFindOneResult(result: "
        "ShardUserRepositoryBehavior.FindOneResult, replyTo: ActorRef[GetUserResultData]) "
        "extends InMessage\n",
        "replyTo ! GetUserFailData(reason)\n"}},
      {"ListUserBehavior.scala",
       {"ShardUserRepositoryBehavior.FindQuery(entityId, payloadData.offset, payloadData.limit, "
        "adapter)\n",
        "  final case class ListUserSuccessData(count: Long, users: List[User]) extends "
        "ListUserResultData\n"}},
  };
  for (const Case& c : cases) {
    const std::string text = Behavior(s, c.file);
    for (const std::string& want : c.want) EXPECT_THAT(text, HasSubstr(want)) << c.file;
    // Every per-request behaviour stops itself if no reply arrives within 5 seconds.
    EXPECT_THAT(text, HasSubstr("        context.setReceiveTimeout(5.seconds, TimeOut)\n"))
        << c.file;
    EXPECT_THAT(text, HasSubstr("      case TimeOut => Behaviors.stopped\n    }\n")) << c.file;
  }
}

// Freeze matches no create, update, remove, get or list name. Its behaviour therefore declares
// only its command, TimeOut and result trait, and it only stops on timeout.
TEST(ShardRepositoryTest, AnyOtherMethodOnlyWaitsForItsTimeout) {
  Scratch s;
  s.Gen("actor", Shard());
  const std::string text = Behavior(s, "FreezeUserBehavior.scala");
  EXPECT_THAT(text, HasSubstr("  final case class FreezeUserCommand(payloadData: PayloadData, "
                              "replyTo: ActorRef[FreezeUserResultData]) extends InMessage\n"
                              "  private case object TimeOut extends InMessage\n"
                              "  sealed trait FreezeUserResultData extends OutMessage\n"));
  EXPECT_THAT(text, HasSubstr("    Behaviors.receiveMessage {\n"
                              "      case TimeOut => Behaviors.stopped\n"
                              "    }\n"));
  // It never asks the repository, so no adapter message class is generated.
  EXPECT_THAT(text, Not(HasSubstr("Adapted")));
}

// Renaming the schema to member leaves no schema named user. Generation then throws Error, and not
// even the files that need no schema are written.
TEST(ShardRepositoryTest, WithoutASchemaNamedLikeTheServiceNothingIsWritten) {
  Scratch s;
  s.Edit("schemas/user.yaml", "name: user\n", "name: member\n");
  EXPECT_THROW(s.Gen("actor", Shard()), Error);
  EXPECT_TRUE(s.WroteNothing());
}

}  // namespace
}  // namespace vantor::scala_service::actor
