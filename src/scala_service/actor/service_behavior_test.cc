/*
 * Tests the service-behaviour generator end to end. Each test builds a Scratch project, may edit
 * or remove its description files, runs the "actor" generator with the options from Services, and
 * then checks the returned paths or the text of the written Scala files. The checks cover golden
 * copies, the proxy's cases and imports, the receive timeout, payload shapes, the list query's
 * options, Scala name escaping, the sub-project layout and the error for a missing schema.
 */
#include "scala_service/actor/service_behavior.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "scala_service/testing.h"

namespace vantor::scala_service::actor {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::Scratch;

// The folder of the fixture's behaviours when no sub-project is named; Behavior appends a file
// name to it to read one output.
constexpr char kDir[] = "src/main/scala/com/orvane/myshop/actor/behaviors/application/account/";

// Asks for the service behaviours of the user actor in parent module account; an empty sub keeps
// the output under kDir, as the packages test shows.
run::Options Services(const std::string& sub = "") {
  return {{"subProjectName", sub},
          {"actorType", std::string("serviceBehavior")},
          {"actorName", std::string("user")},
          {"parentModuleName", std::string("account")}};
}

// Reads one generated file by its name inside kDir.
std::string Behavior(const Scratch& s, const std::string& file) {
  return s.Output(std::string(kDir) + file);
}

TEST(ServiceBehaviorTest, TheFixtureGivesTheCheckedFiles) {
  Scratch s;
  // The paths come back in this order: each method's behaviour, then the proxy, then the
  // repository actor under infrastructure.
  EXPECT_THAT(
      s.Gen("actor", Services()),
      ElementsAre(EndsWith("CreateUserBehavior.scala"), EndsWith("FreezeUserBehavior.scala"),
                  EndsWith("GetUserBehavior.scala"), EndsWith("ListUserBehavior.scala"),
                  EndsWith("RemoveUserBehavior.scala"), EndsWith("UpdateUserBehavior.scala"),
                  EndsWith("UserServiceBehavior.scala"),
                  EndsWith("infrastructure/repository/UserRepositoryBehavior.scala")));
  // Only the proxy, one command and the list query are compared whole; the other behaviours are
  // checked piecewise by later tests.
  for (const char* file :
       {"UserServiceBehavior.scala", "CreateUserBehavior.scala", "ListUserBehavior.scala"}) {
    EXPECT_EQ(Behavior(s, file), testing::Golden(std::string("service/") + file)) << file;
  }
  // Running the same generation again returns no path, so output that is already in place is not
  // written twice.
  EXPECT_TRUE(s.Gen("actor", Services()).empty());
}

TEST(ServiceBehaviorTest, TheProxyHasOneCasePerMethod) {
  Scratch s;
  s.Remove("api/http/user.yaml");  // it routes to the methods taken away
  // Only createUser and getUser remain, so the proxy must hold exactly two cases and two imports.
  for (const char* m : {"updateUser", "removeUser", "freezeUser", "listUser"}) {
    s.Remove(std::string("services/user/methods/") + m + ".yaml");
  }
  EXPECT_THAT(s.Gen("actor", Services()),
              ElementsAre(EndsWith(std::string(kDir) + "CreateUserBehavior.scala"),
                          EndsWith(std::string(kDir) + "GetUserBehavior.scala"),
                          EndsWith(std::string(kDir) + "UserServiceBehavior.scala")));
  const std::string proxy = Behavior(s, "UserServiceBehavior.scala");
  // The proxy imports one message type per remaining method, each from that method's behaviour
  // object, with a blank line between imports.
  EXPECT_THAT(proxy, HasSubstr("\nimport com.orvane.myshop.actor.behaviors.application.account."
                               "CreateUserBehavior.CreateUserCommand\n\nimport "
                               "com.orvane.myshop.actor.behaviors.application.account."
                               "GetUserBehavior.GetUserQuery\n\nobject UserServiceBehavior {\n"));
  // Each case binds the message to a lower-case variable, spawns an anonymous per-request actor
  // given the shard region, forwards the message to it and keeps the proxy's behaviour unchanged.
  EXPECT_THAT(proxy, HasSubstr("    Behaviors.receiveMessage {\n"
                               "      case createUserCommand: CreateUserCommand => {\n"
                               "        val createUserActorRef = context.spawnAnonymous("
                               "CreateUserBehavior(userShardRegion))\n"
                               "        createUserActorRef ! createUserCommand\n"
                               "        Behaviors.same\n"
                               "      }\n"
                               "      case getUserQuery: GetUserQuery => {\n"));
  // The last case is followed only by the closing braces of receiveMessage, setup and the object.
  EXPECT_THAT(proxy, HasSubstr("        Behaviors.same\n      }\n    }\n  }\n  }\n}\n"));
}

TEST(ServiceBehaviorTest, EveryRequestEndsAfterThreeSecondsWithServerBusy) {
  Scratch s;
  s.Gen("actor", Services());
  // All six method behaviours are checked, not just the three with golden copies.
  for (const char* m :
       {"CreateUser", "FreezeUser", "GetUser", "ListUser", "RemoveUser", "UpdateUser"}) {
    const std::string text = Behavior(s, std::string(m) + "Behavior.scala");
    // The timeout message carries replyTo, so the TimeOut case below can still answer the waiting
    // caller before the actor stops.
    EXPECT_THAT(text, HasSubstr("        context.setReceiveTimeout(3.seconds, TimeOut(replyTo))\n"))
        << m;
    EXPECT_THAT(text,
                HasSubstr("      case TimeOut(replyTo) => {\n        replyTo ! " + std::string(m) +
                          "FailData(\"服务器繁忙\")\n        Behaviors.stopped\n      }\n"))
        << m;
  }
}

TEST(ServiceBehaviorTest, TheUpdatePayloadIsAllOptionalButTheEntityId) {
  Scratch s;
  s.Gen("actor", Services());
  // The id says which entity changes: it stays as required as the description makes it.
  EXPECT_THAT(Behavior(s, "UpdateUserBehavior.scala"),
              HasSubstr("  final case class PayloadData(\n\tuserId: String,\n\tuserName: "
                        "Option[String],\n\tage: Option[Int],\n)\n"));
  // Remove needs nothing but the id, and the id keeps the required form it has in the description.
  EXPECT_THAT(Behavior(s, "RemoveUserBehavior.scala"),
              HasSubstr("  final case class PayloadData(\n\tuserId: String,\n)\n"));
}

TEST(ServiceBehaviorTest, ACommandPassesTheEntityIdOnce) {
  Scratch s;
  s.Gen("actor", Services());
  // The id goes in as the local entityId, and the other members are read from the payload; replyTo
  // is the adapter, so the entity's answer comes back to this actor.
  EXPECT_THAT(Behavior(s, "UpdateUserBehavior.scala"),
              HasSubstr("        userShardRegion ! UserEntityBehavior.UpdateUserCommand(\n"
                        "          userId = entityId,\n"
                        "          userName = payloadData.userName,\n"
                        "          age = payloadData.age,\n"
                        "          replyTo = adapter,\n"
                        "        )\n"));
}

TEST(ServiceBehaviorTest, TheListQueryAddsOnlyThePresentOptions) {
  Scratch s;
  // A required member is always there: added as it is.
  s.Edit("services/user/methods/listUser.yaml", "  - name: userName",
         "  - name: userName\n    required: true");
  // The edit makes userName required, while offset and limit stay optional.
  s.Gen("actor", Services());
  const std::string text = Behavior(s, "ListUserBehavior.scala");
  // Optional members are added through foreach, so an absent option leaves no key in the map; the
  // required userName is added directly. The map and the adapter go to the repository actor in one
  // FindQuery.
  EXPECT_THAT(text, HasSubstr("        var queryOptions: Map[String, Any] = Map.empty\n"
                              "        payloadData.offset.foreach(value => queryOptions += "
                              "(\"offset\" -> value))\n"
                              "        payloadData.limit.foreach(value => queryOptions += "
                              "(\"limit\" -> value))\n"
                              "        queryOptions += (\"userName\" -> payloadData.userName)\n"
                              "        UserRepositoryActorRef ! "
                              "UserRepositoryBehavior.FindQuery(queryOptions, adapter)\n"));
  // The list behaviour is given only the repository actor reference, not the shard region the
  // other methods use.
  EXPECT_THAT(text, HasSubstr("  def apply(UserRepositoryActorRef: "
                              "ActorRef[UserRepositoryBehavior.InMessage]): Behavior[InMessage]"));
}

TEST(ServiceBehaviorTest, NamesScalaWouldMisreadAreWrittenSoItReadsThem) {
  Scratch s;
  // A member named like a keyword goes in backticks (the key stays plain text); a method name
  // that starts upper case would make the proxy's pattern variable a constant.
  s.Edit("services/user/methods/listUser.yaml", "name: userName", "name: type");
  s.Edit("services/user/methods/freezeUser.yaml", "name: freezeUser", "name: FreezeUser");
  s.Gen("actor", Services());
  // The accessor is backticked because it is a keyword, while the map key stays the plain string
  // "type".
  EXPECT_THAT(
      Behavior(s, "ListUserBehavior.scala"),
      HasSubstr("payloadData.`type`.foreach(value => queryOptions += (\"type\" -> value))"));
  // The edited method name starts with an upper-case letter, yet the pattern variable and the
  // actor reference still start lower case, and the message type keeps its upper-case first
  // letter.
  const std::string proxy = Behavior(s, "UserServiceBehavior.scala");
  EXPECT_THAT(proxy, HasSubstr("      case freezeUserCommand: FreezeUserCommand => {\n"));
  EXPECT_THAT(proxy, HasSubstr("        freezeUserActorRef ! freezeUserCommand\n"));
}

TEST(ServiceBehaviorTest, PackagesAndFoldersFollowTheSubProject) {
  // Each case pairs a sub-project option with the folder and package it should produce;
  // "order-svc" adds a project folder prefix and inserts "ordersvc" into the package.
  struct Case {
    std::string sub, folder, package;
  } cases[] = {
      {"", kDir, "com.orvane.myshop.actor.behaviors.application.account"},
      {"order-svc",
       "my-shop-order-svc/src/main/scala/com/orvane/myshop/ordersvc/actor/behaviors/application/"
       "account/",
       "com.orvane.myshop.ordersvc.actor.behaviors.application.account"},
  };
  for (const Case& c : cases) {
    Scratch s;
    const std::vector<std::string> written = s.Gen("actor", Services(c.sub));
    // One proxy, six method behaviours and the repository actor make eight paths.
    ASSERT_EQ(written.size(), 8u);  // the proxy, one per method, the repository actor
    // Only the first seven paths are checked against the folder, because the eighth, the
    // repository actor, lies under infrastructure.
    for (size_t i = 0; i < 7; ++i) EXPECT_THAT(written[i], HasSubstr("/out/" + c.folder));
    // The proxy and a method behaviour must both declare the package that matches their folder.
    EXPECT_THAT(s.Output(c.folder + "UserServiceBehavior.scala"),
                HasSubstr("\npackage " + c.package + "\n"));
    EXPECT_THAT(s.Output(c.folder + "GetUserBehavior.scala"),
                HasSubstr("\npackage " + c.package + "\n"));
  }
}

TEST(ServiceBehaviorTest, TheSchemaOfTheServicesNameIsNeeded) {
  // The behaviours answer with the entity that schema declares.
  Scratch s;
  s.Remove("schemas/user.yaml");
  // Gen must throw; if it returns normally the test records a failure.
  try {
    s.Gen("actor", Services());
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // The message names the schema that could not be found.
    EXPECT_THAT(e.what(), HasSubstr("找不到名为user的schema"));
  }
  // A run that fails over the missing schema writes no file at all, so the schema is checked
  // before anything is written.
  EXPECT_TRUE(s.WroteNothing());
}

}  // namespace
}  // namespace vantor::scala_service::actor
