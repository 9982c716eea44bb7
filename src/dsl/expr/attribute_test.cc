/*
 * Unit tests for the attribute model: validation rules and their merge, metadata merge, required
 * names and defaults read through user types, default storage, member lookup and removal, tags,
 * object merge and inheritance, the pointer check, the debug print and Prepare. Each test builds
 * its types with the testing Builder, whose arena holds every attribute and type. An attribute is
 * shared by every object or schema that holds it, so a change made through one path is checked
 * through another.
 */
#include "dsl/expr/attribute.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/error.h"
#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using testing::Builder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Names;

// Builds a validation whose only rule is the given required names, which pass through AddRequired
// and so arrive deduplicated.
ValidationExpr Required(std::vector<std::string> names) {
  ValidationExpr v;
  v.AddRequired(names);
  return v;
}

TEST(ValidationTest, RequiredNamesStayUnique) {
  ValidationExpr v;
  // The repeated "a" is dropped, and removing "x", which is absent, leaves the list as it was.
  v.AddRequired({"a", "b", "a"});
  v.RemoveRequired("x");
  EXPECT_THAT(v.Required, ElementsAre("a", "b"));
  v.RemoveRequired("a");
  EXPECT_THAT(v.Required, ElementsAre("b"));
  EXPECT_TRUE(v.HasRequiredOnly());
  // An empty list of allowed values does not count as a rule for HasRequiredOnly, while any set
  // MaxLength does.
  v.Values = ValueList{};
  EXPECT_TRUE(v.HasRequiredOnly());
  v.MaxLength = 3;
  EXPECT_FALSE(v.HasRequiredOnly());
}

TEST(ValidationTest, MergeLoosensBoundsAndFillsGaps) {
  ValidationExpr mine;
  mine.Minimum = 5;
  mine.Maximum = 5;
  mine.MaxLength = 10;
  mine.Format = "email";
  mine.AddRequired({"a"});
  ValidationExpr other;
  other.Minimum = 3;
  other.Maximum = 9;
  other.MinLength = 2;
  other.MaxLength = 4;
  other.Format = "uuid";
  other.Pattern = "^x$";
  other.Values = ValueList{"x"};
  other.AddRequired({"b", "a"});
  // Traced: Minimum takes the smaller 3, Maximum the larger 9, and MaxLength keeps the larger 10
  // over 4. MinLength, Pattern and Values were unset here and are filled from other. Format stays
  // "email" because it was already set. Of other's required names, "a" is already present and "b"
  // is appended after it.
  mine.Merge(other);
  EXPECT_EQ(mine.Minimum, 3);
  EXPECT_EQ(mine.Maximum, 9);
  EXPECT_EQ(mine.MinLength, 2);
  EXPECT_EQ(mine.MaxLength, 10);
  EXPECT_EQ(mine.Format, "email");
  EXPECT_EQ(mine.Pattern, "^x$");
  ASSERT_TRUE(mine.Values.has_value());
  EXPECT_EQ(mine.Values->size(), 1u);
  EXPECT_THAT(mine.Required, ElementsAre("a", "b"));

  ValidationExpr none;
  // Merging two empty rules leaves every bound unset.
  none.Merge(ValidationExpr{});
  EXPECT_FALSE(none.Minimum.has_value());
}

TEST(MetaTest, MergeAppendsMissingValues) {
  MetaExpr meta{{{"k", {"a"}}}};
  // "a" is already in "k" and is not added again. "b" is appended once despite appearing twice,
  // and the key "new" arrives with its empty list.
  meta.Merge(MetaExpr{{{"k", {"b", "a", "b"}}, {"new", {}}}});
  EXPECT_THAT(meta.entries["k"], ElementsAre("a", "b"));
  EXPECT_TRUE(meta.Has("new"));  // an empty list still tags
}

TEST(AttributeTest, RequiredNamesOfAUserTypeComeFromItsAttribute) {
  Builder b;
  SchemaExpr* user = b.Schema("user", b.Obj({{"id", Int()}, {"name", String()}}));
  user->Attribute()->Validation = Required({"id"});
  AttributeExpr* a = b.Att(user);
  a->Validation = Required({"name"});
  // The attribute's own required "name" is ignored: with a user type, only the schema's attribute
  // answers, so "id" is required and "name" is not.
  EXPECT_THAT(a->AllRequired(), ElementsAre("id"));
  EXPECT_TRUE(a->IsRequired("id"));
  EXPECT_FALSE(a->IsRequired("name"));

  // Once "id" has a default it stays required but is no longer required-without-default.
  AsObject(user)->Attribute("id")->DefaultValue = 1;
  EXPECT_FALSE(a->IsRequiredNoDefault("id"));
  EXPECT_TRUE(a->HasDefaultValue("id"));
  EXPECT_FALSE(a->HasDefaultValue("missing"));
  // An attribute whose type is not an object has no required members.
  EXPECT_FALSE(b.Att(Int())->IsRequired("x"));
}

TEST(AttributeTest, SetDefaultStoresPlainContainers) {
  Builder b;
  AttributeExpr* a = b.Att(b.ArrayOf(Int()));
  // Literal array and map defaults are stored as shared pointers to const plain containers, while
  // a string default stays a string.
  a->SetDefault(ArrayVal{{1, 2}});
  EXPECT_NE(a->DefaultValue.As<std::shared_ptr<const ValueList>>(), nullptr);
  a->SetDefault(MapVal{{{"k", 1}}});
  EXPECT_NE(a->DefaultValue.As<std::shared_ptr<const ValueMap>>(), nullptr);
  a->SetDefault("x");
  EXPECT_EQ(*a->DefaultValue.As<std::string>(), "x");
}

TEST(AttributeTest, FindAndDeleteActOneLevelThroughUserTypes) {
  Builder b;
  SchemaExpr* address = b.Schema("address", b.Obj({{"city", String()}}));
  SchemaExpr* user = b.Schema("user", b.Obj({{"id", Int()}, {"address", address}}));
  user->Attribute()->Validation = Required({"id", "address"});
  AttributeExpr* a = b.Att(user);
  // Find looks one level into the user type's object, so it reaches "address" but not "city"
  // inside the nested schema.
  EXPECT_NE(a->Find("address"), nullptr);
  EXPECT_EQ(a->Find("city"), nullptr);
  // Deleting through the attribute changes the schema's own object and its required list, which
  // every other holder of the schema then sees.
  a->Delete("id");
  EXPECT_THAT(Names(AsObject(user)), ElementsAre("address"));
  EXPECT_THAT(user->Attribute()->Validation->Required, ElementsAre("address"));
  AttributeExpr* primitive = b.Att(Int());
  primitive->Delete("x");  // no effect on a non-object
  EXPECT_EQ(primitive->Find("x"), nullptr);
}

TEST(AttributeTest, TagsAreMetaKeysOfMembers) {
  Builder b;
  AttributeExpr* a = b.Att(b.Schema("login", b.Obj({{"user", String()}, {"pass", String()}})));
  AsObject(a->Type)->Attribute("pass")->Meta = MetaExpr{{{"security:password", {}}}};
  // HasTag checks the members' Meta keys, and a key with an empty list still counts. A string
  // attribute has no members, so TaggedAttribute gives "".
  EXPECT_TRUE(a->HasTag("security:password"));
  EXPECT_FALSE(a->HasTag("security:username"));
  EXPECT_EQ(TaggedAttribute(a, "security:password"), "pass");
  EXPECT_EQ(TaggedAttribute(b.Att(String()), "security:password"), "");
  EXPECT_FALSE(b.Att(Int())->HasTag("x"));
}

TEST(AttributeTest, MergeSharesMembersAndNeverChangesEmpty) {
  Builder b;
  AttributeExpr* other = b.Att(b.Obj({{"a", String()}, {"b", Int()}}));
  other->Validation = Required({"a"});
  AttributeExpr* a = b.Att(Empty());
  // Merging into Empty builds a new object for a rather than filling the shared Empty object,
  // which is checked still empty below.
  a->Merge(b.arena, other);
  ASSERT_NE(a->Type, Empty());
  EXPECT_THAT(Names(AsObject(a->Type)), ElementsAre("a", "b"));
  // Members are shared, not copied: both objects hold the same attribute pointer.
  EXPECT_EQ(AsObject(a->Type)->Attribute("a"), AsObject(other->Type)->Attribute("a"));
  EXPECT_THAT(a->Validation->Required, ElementsAre("a"));
  EXPECT_TRUE(AsObject(Empty())->empty());

  // Into a schema: the schema's own object receives the members.
  SchemaExpr* s = b.Schema("s", b.Obj({{"b", Boolean()}}));
  AttributeExpr* typed = b.Att(s);
  typed->Merge(b.arena, other);
  // Other's "b" replaces the schema's own Boolean "b" but keeps its first position, and "a" is
  // appended after it.
  EXPECT_THAT(Names(AsObject(s)), ElementsAre("b", "a"));
  EXPECT_EQ(AsObject(s)->Attribute("b")->Type, Int());

  // A null other changes nothing. Merging a non-object into an object, or anything into a
  // non-object, is a Fault.
  a->Merge(b.arena, nullptr);
  EXPECT_THROW(a->Merge(b.arena, b.Att(Int())), Fault);
  EXPECT_THROW(b.Att(Int())->Merge(b.arena, other), Fault);
}

TEST(AttributeTest, InheritCompletesFromParent) {
  Builder b;
  SchemaExpr* parent_address = b.Schema("paddress", b.Obj({{"city", String()}, {"zip", Int()}}));
  AsObject(parent_address)->Attribute("city")->Description = "the city";
  // "name" is built with no type in both objects, and only the parent's copy is then given String,
  // so Inherit must supply the child's type.
  Object* parent_obj = b.Obj({{"id", Int()}, {"name", nullptr}, {"address", parent_address}});
  parent_obj->Attribute("id")->Description = "identifier";
  parent_obj->Attribute("id")->DefaultValue = 1;
  parent_obj->Attribute("name")->Type = String();
  parent_obj->Attribute("address")->Validation = Required({"city"});
  AttributeExpr* parent = b.Att(parent_obj);
  parent->Validation = Required({"id"});

  SchemaExpr* address = b.Schema("address", b.Obj({{"city", String()}}));
  AttributeExpr* child = b.Att(b.Obj({{"id", Int()}, {"name", nullptr}, {"address", address}}));
  // Traced: the child takes the parent's required "id", the description and default of "id", the
  // type of "name", and the required "city" of the nested "address" member.
  child->Inherit(b.arena, parent);

  Object* obj = AsObject(child->Type);
  EXPECT_THAT(child->Validation->Required, ElementsAre("id"));
  EXPECT_EQ(obj->Attribute("id")->Description, "identifier");
  EXPECT_EQ(*obj->Attribute("id")->DefaultValue.As<std::int32_t>(), 1);
  EXPECT_EQ(obj->Attribute("name")->Type, String());
  EXPECT_THAT(obj->Attribute("address")->Validation->Required, ElementsAre("city"));
  // One level below a nested member only required names arrive directly.
  EXPECT_EQ(AsObject(address)->Attribute("city")->Description, "");

  AttributeExpr* empty = b.Att(Empty());
  // As with Merge, inheriting into Empty gives a new empty object, never a change to Empty itself.
  empty->Inherit(b.arena, parent);
  ASSERT_NE(empty->Type, Empty());
  EXPECT_TRUE(AsObject(empty->Type)->empty());
  EXPECT_THAT(empty->Validation->Required, ElementsAre("id"));
  EXPECT_TRUE(AsObject(Empty())->empty());
}

TEST(AttributeTest, PointerCheckNeedsAnObject) {
  Builder b;
  // An object member gives false, while an int attribute has no members to ask about and throws.
  EXPECT_FALSE(b.Att(b.Obj({{"a", Int()}}))->IsPrimitivePointer("a", true));
  EXPECT_THROW(b.Att(Int())->IsPrimitivePointer("a", false), Fault);
  EXPECT_TRUE(AttributeExpr::IsSupportedValidationFormat("rfc1123"));
  // "rfc1123" is an accepted format and "Email" is not.
  EXPECT_FALSE(AttributeExpr::IsSupportedValidationFormat("Email"));
}

TEST(AttributeTest, DebugPrintsTheTreeAndStopsAtRepeats) {
  Builder b;
  SchemaExpr* node = b.Schema("node", b.Obj({{"tags", b.ArrayOf(String())}}));
  // The schema's object gains a member whose type is the schema itself, so walking the tree
  // without a stop would never end.
  AsObject(node)->Set("next", b.Att(node));
  std::ostringstream out;
  b.Att(node)->Debug("root", out);
  // The schema's attribute is reached through "next" again and again; the third visit stops.
  EXPECT_EQ(out.str(),
            "root: \"node\"\n"
            "   - tags: \"array\"\n"
            "       Elem: \"string\"\n"
            "   - next: \"node\"\n"
            "     - tags: \"array\"\n"
            "         Elem: \"string\"\n"
            "     - next: \"node\"\n"
            "       - tags: ...\n"
            "       - next: ...\n");
}

TEST(AttributeTest, PrepareGivesMeta) {
  Builder b;
  AttributeExpr* a = b.Att(Int());
  // Meta was absent on the new attribute and becomes an empty map.
  a->Prepare();
  ASSERT_TRUE(a->Meta.has_value());
  EXPECT_THAT(a->Meta->entries, IsEmpty());
}

}  // namespace
}  // namespace vantor::dsl::expr
