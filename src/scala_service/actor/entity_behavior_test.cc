/*
 * Tests the entity-behaviour generator end to end. Each case builds its own testing::Scratch
 * project from the fixture, sometimes removes, writes or edits a YAML file first, then runs the
 * "actor" generator with options from Entity and inspects the Scala text it wrote. Between,
 * InboundMessages and Count are small text probes. They let an assertion look only at one state's
 * block, at the ordered list of inbound message classes, or at how often a fragment occurs. Every
 * case uses a fresh Scratch, because an edit made for one case must not leak into another.
 */
#include "scala_service/actor/entity_behavior.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/error.h"
#include "scala_service/testing.h"

namespace vantor::scala_service::actor {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Scratch;

constexpr char kFile[] =
    "src/main/scala/com/orvane/myshop/actor/behaviors/domain/account/UserEntityBehavior.scala";

// actorType is fixed to entityBehavior and actorName to user. The defaults give no sub-project and
// the "account" parent module, which is why kFile has an account folder and no sub-project prefix.
run::Options Entity(const std::string& sub = "", const std::string& parent = "account") {
  return {{"subProjectName", sub},
          {"actorType", std::string("entityBehavior")},
          {"actorName", std::string("user")},
          {"parentModuleName", parent}};
}

// The text from `from` up to (not including) `to`, which must both be in `text`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t begin = text.find(from);
  // The search for `to` starts at `begin`, so the slice ends at the first `to` after `from`. If
  // `from` is missing, find from npos also yields npos, so the one check below catches both
  // misses.
  const size_t end = text.find(to, begin);
  if (begin == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no \"" << from << "\" ... \"" << to << "\"";
    return "";
  }
  // For example, with `from` found at 10 and `to` at 25, the result is the 15 characters from 10:
  // it starts with `from` and stops just before `to`.
  return text.substr(begin, end - begin);
}

std::vector<std::string> InboundMessages(const std::string& text) {
  // Only the class name is captured. `[^)]*` also crosses newlines, so it matches multi-line
  // parameter lists up to their first closing parenthesis.
  static const std::regex message(R"(final case class (\w+)\([^)]*\) extends InMessage)");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), message);
       it != std::sregex_iterator(); ++it) {
    // Group 1 is the class name; names come out in the order they appear in the text, which
    // ElementsAre below also checks.
    names.push_back((*it)[1]);
  }
  return names;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Restarting at at + 1 rather than past the match counts overlapping hits too, e.g. "aa" occurs
  // twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EntityBehaviorTest, TheFixtureGivesTheCheckedFile) {
  Scratch s;
  // Gen returns the files it wrote: exactly one, ending in kFile, and its content must equal the
  // golden copy.
  EXPECT_THAT(s.Gen("actor", Entity()), ElementsAre(EndsWith(kFile)));
  EXPECT_EQ(s.Output(kFile), testing::Golden("entity/UserEntityBehavior.scala"));
  // Written only when absent: a second run lists nothing.
  EXPECT_TRUE(s.Gen("actor", Entity()).empty());
}

TEST(EntityBehaviorTest, OneInboundMessagePerMethodButTheList) {
  Scratch s;
  // With freezeUser gone, the remaining methods must yield exactly these four classes in this
  // order, and the list method yields none.
  s.Remove("services/user/methods/freezeUser.yaml");
  s.Gen("actor", Entity());
  const std::string text = s.Output(kFile);
  EXPECT_THAT(InboundMessages(text), ElementsAre("CreateUserCommand", "GetUserQuery",
                                                 "RemoveUserCommand", "UpdateUserCommand"));
  EXPECT_THAT(text, Not(HasSubstr("ListUser")));
  // Only commands have events, persisted wrappers and tags.
  EXPECT_THAT(text, Not(HasSubstr("GetUserEvent")));
  EXPECT_THAT(text, Not(HasSubstr("HadGetUser")));
  // Three commands remain (create, remove and update), so there are three tag sets; the get query
  // adds none.
  EXPECT_EQ(Count(text, "PersistentEvent => Set("), 3u);
}

TEST(EntityBehaviorTest, UpdateMembersAreOptionalExceptTheEntityId) {
  Scratch s;
  s.Gen("actor", Entity());
  const std::string text = s.Output(kFile);
  // In update, every member but userId is wrapped in Option, even userName, which create carries
  // as a plain String.
  EXPECT_THAT(text, HasSubstr("  final case class UpdateUserCommand(\n"
                              "    userId: String,\n"
                              "    userName: Option[String],\n"
                              "    age: Option[Int],\n"
                              "    replyTo: ActorRef[UpdateUserEvent]) extends InMessage\n"));
  // Elsewhere members are typed as the domain events type them (optional ones in Option), the
  // address flattened to its members; a create whose payload has no id carries the one the
  // service made up.
  EXPECT_THAT(text, HasSubstr("  final case class CreateUserCommand(\n"
                              "    userId: String,\n"
                              "    userName: String,\n"
                              "    age: Option[Int],\n"
                              "    city: String,\n"
                              "    street: Option[String],\n"
                              "    replyTo: ActorRef[CreateUserEvent]) extends InMessage\n"));
  // freeze's optional reason stays Option[String], and it replies with its own event type.
  EXPECT_THAT(text,
              HasSubstr("    reason: Option[String],\n    replyTo: ActorRef[FreezeUserEvent])"));
}

TEST(EntityBehaviorTest, WithoutACreateMethodNothingLeavesTheUncreatedState) {
  Scratch s;
  s.Remove("api/http/user.yaml");  // it routes the method removed here
  s.Remove("services/user/methods/createUser.yaml");
  s.Gen("actor", Entity());
  const std::string text = s.Output(kFile);
  // Scoping to the UnCreated block, which ends where Created begins, keeps the Created state's
  // persists out of the check.
  const std::string uncreated =
      Between(text, "final case class UnCreated()", "final case class Created(");
  EXPECT_THAT(uncreated, Not(HasSubstr("persist")));
  // freeze, get, remove and update: each answered with the not-found text, then stopped.
  EXPECT_EQ(Count(uncreated, "FailEvent(\"用户\\\"甲\\\"\\\\乙不存在\")"), 3u);
  // The get query is answered with the data-fail message, not a fail event, so it is counted
  // apart. The four stops below are 3 + 1.
  EXPECT_EQ(Count(uncreated, "GetUserDataFail(\"用户\\\"甲\\\"\\\\乙不存在\")"), 1u);
  EXPECT_EQ(Count(uncreated, "context.self ! GracefulStop"), 4u);
  // With no create event, UnCreated's event handler maps any event back to UnCreated.
  EXPECT_THAT(uncreated, HasSubstr("      event match {\n        case _ => UnCreated()\n      }"));
}

TEST(EntityBehaviorTest, EveryQueryAnswersWithTheEntityData) {
  // A query other than get replies to the same GetUserData as get does.
  Scratch s;
  // A query method whose payload is only a required userId, and whose name is neither create nor
  // get.
  s.Write("services/user/methods/findUser.yaml",
          "version: v1\nkind: Method\nmetadata:\n  name: findUser\n  type: query\n"
          "  payload:\n  - name: userId\n    required: true\n");
  s.Gen("actor", Entity());
  const std::string text = s.Output(kFile);
  // The class right before FreezeUserCommand is findUser's, and it replies with the shared
  // GetUserData.
  EXPECT_THAT(text, HasSubstr("    userId: String,\n    replyTo: ActorRef[GetUserData]) extends "
                              "InMessage\n\n  final case class FreezeUserCommand("));
  const std::string created =
      Between(text, "final case class Created(", "final case class Deleted(");
  // In Created the query is answered at once from the current entity.
  EXPECT_THAT(created,
              HasSubstr("        case query: FindUserQuery =>\n"
                        "          Effect.reply(query.replyTo)(GetUserDataSuccess(user))"));
  const std::string deleted = Between(text, "final case class Deleted(", "val EntityKey");
  // In Deleted it persists nothing and replies with a data failure inside thenRun.
  EXPECT_THAT(deleted, HasSubstr("        case query: FindUserQuery =>\n"
                                 "          Effect.none.thenRun { _ =>\n"
                                 "            query.replyTo ! GetUserDataFail("));
  EXPECT_THAT(text, Not(HasSubstr("FindUserData")));
}

TEST(EntityBehaviorTest, TagsNameTheServiceAndTheMethod) {
  struct Case {
    const char* method_file;  // renamed to `name`, or empty
    const char* name;
    const char* tag;
  } cases[] = {
      {"", "updateUser", "user-update-user"},
      {"", "createUser", "user-create-user"},
      {"services/user/methods/freezeUser.yaml", "freeze_userNow", "user-freeze-user-now"},
  };
  for (const Case& c : cases) {
    Scratch s;
    // An empty method_file leaves the fixture as it is; otherwise the method is renamed in place.
    // Then freeze_userNow is split at the underscore and the case change into lowercase words
    // joined by '-', giving user-freeze-user-now.
    if (*c.method_file) s.Edit(c.method_file, "name: freezeUser", std::string("name: ") + c.name);
    s.Gen("actor", Entity());
    EXPECT_THAT(s.Output(kFile), HasSubstr(std::string("PersistentEvent => Set(\"") + c.tag +
                                           "\", s\"user-event-$n\")"))
        << c.name;
  }
}

TEST(EntityBehaviorTest, PackagesAndFoldersFollowSubProjectAndParent) {
  struct Case {
    std::string sub, parent, path, package;
  } cases[] = {
      {"", "", "src/main/scala/com/orvane/myshop/actor/behaviors/domain/UserEntityBehavior.scala",
       "com.orvane.myshop.actor.behaviors.domain"},
      {"", "account", kFile, "com.orvane.myshop.actor.behaviors.domain.account"},
      {"order-svc", "",
       "my-shop-order-svc/src/main/scala/com/orvane/myshop/ordersvc/actor/behaviors/domain/"
       "UserEntityBehavior.scala",
       "com.orvane.myshop.ordersvc.actor.behaviors.domain"},
      {"order-svc", "account",
       "my-shop-order-svc/src/main/scala/com/orvane/myshop/ordersvc/actor/behaviors/domain/account/"
       "UserEntityBehavior.scala",
       "com.orvane.myshop.ordersvc.actor.behaviors.domain.account"},
  };
  for (const Case& c : cases) {
    Scratch s;
    EXPECT_THAT(s.Gen("actor", Entity(c.sub, c.parent)), ElementsAre(EndsWith(c.path)));
    // The surrounding newlines make the whole line match, so a longer package that shares the
    // prefix cannot pass.
    EXPECT_THAT(s.Output(c.path), HasSubstr("\npackage " + c.package + "\n")) << c.path;
  }
}

TEST(EntityBehaviorTest, AServiceWithoutItsSchemaIsRefused) {
  Scratch s;
  s.Remove("schemas/user.yaml");
  // The placeholder makes a missing throw fail HasSubstr with a readable message.
  std::string error = "(no error)";
  try {
    s.Gen("actor", Entity());
  } catch (const Error& e) {
    error = e.what();
  }
  EXPECT_THAT(error, HasSubstr("找不到名为user的schema"));
  // The schema check must fail before any file is written.
  EXPECT_TRUE(s.WroteNothing());
}

}  // namespace
}  // namespace vantor::scala_service::actor
