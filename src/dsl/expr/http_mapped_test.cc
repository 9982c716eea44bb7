/*
 * Tests the mapped attribute on small models built with testing::HTTPModel. It covers splitting
 * and rejoining of "key:element" names, lookups in both directions, the walk, merging with
 * mappings and required lists, deletion, copying away from a schema, and the exact Fault messages
 * of misuse.
 */
#include "dsl/expr/http_mapped.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"
#include "dsl/expr/http_testing.h"
#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using ::testing::ElementsAre;
using testing::Names;
using ::testing::Pair;

TEST(MappedAttributeTest, SplitsTransportNamesAndJoinsThemAgain) {
  testing::HTTPModel m;
  // The second list names the required members.
  MappedAttributeExpr* headers =
      m.Mapped({{"version:X-Api-Version", String()}, {"token", String()}}, {"version"});
  EXPECT_THAT(Names(headers->Members()), ElementsAre("version", "token"));
  EXPECT_EQ(headers->ElemName("version"), "X-Api-Version");
  EXPECT_EQ(headers->KeyName("X-Api-Version"), "version");
  EXPECT_EQ(headers->ElemName("token"), "token");
  EXPECT_EQ(headers->KeyName("token"), "token");
  EXPECT_THAT(headers->FindKey("version"), Pair("X-Api-Version", true));
  // FindKey takes key names only, so an element name is not found.
  EXPECT_THAT(headers->FindKey("X-Api-Version"), Pair("", false));

  AttributeExpr* joined = headers->Attribute();
  // Only the mapped member gets its ":element" suffix back.
  EXPECT_THAT(Names(AsObject(joined->Type)), ElementsAre("version:X-Api-Version", "token"));
  EXPECT_THAT(joined->Validation->Required, ElementsAre("version"));
  EXPECT_THAT(Names(headers->Members()), ElementsAre("version", "token"));  // untouched

  std::vector<std::string> walked;
  WalkMappedAttr(headers, [&](const std::string& name, const std::string& elem, bool required,
                              AttributeExpr* a) {
    walked.push_back(name + "/" + elem + (required ? "!" : "") + "/" + a->Type->Name());
  });
  // Each entry reads name/element, then "!" when required, then the type name.
  EXPECT_THAT(walked, ElementsAre("version/X-Api-Version!/string", "token/token/string"));
}

TEST(MappedAttributeTest, MergeCarriesMappingsAndReplacesInPlace) {
  testing::HTTPModel m;
  MappedAttributeExpr* into = m.Mapped({{"a", String()}, {"b", String()}}, {"a"});
  MappedAttributeExpr* from = m.Mapped({{"b:B-Header", Int()}, {"c", Boolean()}}, {"c"});
  // from's Int "b" replaces into's String member and brings its mapping with it; the null merge
  // must change nothing.
  into->Merge(from);
  into->Merge(nullptr);
  EXPECT_THAT(Names(into->Members()), ElementsAre("a", "b", "c"));
  EXPECT_EQ(into->Inner()->Find("b")->Type, Int());
  EXPECT_NE(into->Inner()->Find("b"), from->Inner()->Find("b"));  // merged as copies
  EXPECT_EQ(into->ElemName("b"), "B-Header");
  // The required lists are united: "a" comes from into and "c" from from.
  EXPECT_THAT(into->Inner()->Validation->Required, ElementsAre("a", "c"));

  into->Delete("b");
  into->Delete("a");
  EXPECT_THAT(Names(into->Members()), ElementsAre("c"));
  EXPECT_TRUE(into->NameMap().empty());
  // Deleting "b" removed both directions of its B-Header mapping.
  EXPECT_TRUE(into->ReverseMap().empty());
  EXPECT_THAT(into->Inner()->Validation->Required, ElementsAre("c"));
  EXPECT_FALSE(into->IsEmpty());
  into->Delete("c");
  EXPECT_TRUE(into->IsEmpty());
}

TEST(MappedAttributeTest, CopiesTheTypeAndTakesTheSchemaValidation) {
  testing::HTTPModel m;
  SchemaExpr* user = m.Schema("user", m.ObjAtt({{"id", Int()}, {"name", String()}}, {"id"}));
  auto* attribute = m.Att(user);
  MappedAttributeExpr* mapped = NewMappedAttributeExpr(m.arena, attribute);
  // The schema type is replaced by a plain object copy, and the schema's required list becomes the
  // inner validation.
  EXPECT_NE(dynamic_cast<Object*>(mapped->Inner()->Type), nullptr);  // a plain object now
  EXPECT_THAT(mapped->Inner()->Validation->Required, ElementsAre("id"));
  mapped->Delete("name");
  // The type was deep copied, so a delete on the mapped attribute leaves the schema whole.
  EXPECT_THAT(Names(AsObject(user)), ElementsAre("id", "name"));  // the schema is not changed

  MappedAttributeExpr* copy = DupMappedAtt(m.arena, m.Mapped({{"v:V", String()}}));
  // Deleting the mapped member by its key name empties the copy.
  copy->Delete("v");
  EXPECT_TRUE(copy->IsEmpty());
  EXPECT_TRUE(NewMappedAttributeExpr(m.arena, nullptr)->IsEmpty());
  EXPECT_TRUE(NewMappedAttributeExpr(m.arena, m.Att(Empty()))->IsEmpty());
  EXPECT_TRUE(AsObject(Empty())->empty());
}

TEST(MappedAttributeTest, MisuseIsAFault) {
  testing::HTTPModel m;
  MappedAttributeExpr* mapped = m.Mapped({{"a", String()}});
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // Each call must throw a Fault with exactly this message.
  const Case cases[] = {
      {[&] { NewMappedAttributeExpr(m.arena, m.Att(String())); },
       "cannot create a mapped attribute with a non object attribute"},
      {[&] { mapped->Map("X-B", "b"); }, "b is not the name of a child of the mapped attribute"},
      {[&] { mapped->ElemName("b"); }, "Key b is not defined"},
      {[&] { mapped->KeyName("X-B"); }, "transport element X-B is not defined and is not a key"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no fault: " << c.message;
    } catch (const Fault& f) {
      EXPECT_EQ(std::string(f.what()), c.message);
    }
  }
  // Mapping an existing member succeeds and is visible through KeyName.
  mapped->Map("X-A", "a");
  EXPECT_EQ(mapped->KeyName("X-A"), "a");
}

}  // namespace
}  // namespace vantor::dsl::expr
