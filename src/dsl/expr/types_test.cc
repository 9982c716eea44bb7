/*
 * Tests the data types against fixed expectations: hash strings for each shape of type, primitive
 * lookup by kind and keyword, value fit by category, and helpers that see through schemas but stop
 * at result schemas. Object members are checked on a small object and against a plain list over a
 * long pseudo-random run, so the indexed path must agree with first-match behaviour even when
 * names repeat. The empty schema is checked to reject changes and to survive copying, and literal
 * containers are checked to flatten into plain lists and maps.
 */
#include "dsl/expr/types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "dsl/expr/dup.h"
#include "dsl/expr/schema.h"
#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using testing::Builder;
using ::testing::ElementsAre;
using testing::Names;

TEST(TypesTest, HashesDescribeStructure) {
  Builder b;
  Object* two = b.Obj({{"a", String()}, {"tags", b.ArrayOf(Int64())}});
  // The element attribute's type is a schema, which contributes its "_type_+user" hash rather than
  // the object it wraps.
  Map* map = b.arena.New<Map>(b.Att(String()), b.Att(b.Schema("user", b.Obj({}))));
  // A result schema hashes as its underlying schema, so its identifier "app/x" never appears in
  // the hash.
  auto* result = b.arena.New<ResultSchemaExpr>(&b.arena, b.Schema("order", b.Obj({})), "app/x");
  struct Case {
    DataType* type;
    std::string hash;
  } cases[] = {
      {Float64(), "float64"},
      {Any(), "any"},
      {b.Obj({}), "_object_"},
      {b.Obj({{"a", String()}}), "_object_+a/string"},
      {two, "_object_+a/string+tags/_array_+int64"},
      {map, "_map_+string:_type_+user"},
      {result, "_type_+order"},
      {Empty(), "_type_+Empty"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.type->Hash(), c.hash);
}

TEST(TypesTest, PrimitivesHaveTheirKindsAndKeywords) {
  EXPECT_EQ(Primitive::Of(AnyKind)->Name(), "any");
  EXPECT_EQ(Primitive::ByKeyword("datetime"), DateTime());
  EXPECT_EQ(DateTime()->Kind(), 11u);
  EXPECT_EQ(Primitive::ByKeyword("any"), nullptr);  // no keyword names it
  EXPECT_EQ(Primitive::ByKeyword("Int"), nullptr);
  EXPECT_THROW(Primitive::Of(ArrayKind), Fault);
  // Kind 0 is the unused slot of the keyword table and must fault rather than be read.
  EXPECT_THROW(Primitive::Of(0), Fault);
}

// Covers each value category against primitives, then containers, where an attribute without a
// type accepts everything and a map fails as soon as one entry does not fit.
TEST(TypesTest, CompatibilityFollowsValueCategories) {
  Builder b;
  Map* str_to_int = b.arena.New<Map>(b.Att(String()), b.Att(Int()));
  struct Case {
    const char* what;
    DataType* type;
    Value value;
    bool fits;
  } cases[] = {
      {"int32 takes uint8", Int32(), std::uint8_t{7}, true},
      {"int32 takes int32", Int32(), std::int32_t{7}, true},
      {"int32 rejects int64", Int32(), std::int64_t{7}, false},
      {"int64 takes uint64", Int64(), std::uint64_t{7}, true},
      {"uint takes platform int", UInt(), 7, true},
      {"float32 takes int64", Float32(), std::int64_t{7}, true},
      {"int rejects double", Int(), 1.5, false},
      {"string takes string", String(), "x", true},
      {"string rejects bytes", String(), ByteSeq{1}, false},
      {"bytes takes string", Bytes(), "x", true},
      {"bytes takes bytes", Bytes(), ByteSeq{1}, true},
      {"datetime takes time stamp", DateTime(), Timestamp{}, true},
      {"boolean rejects 1", Boolean(), 1, false},
      {"any takes absent", Any(), Value(), true},
      {"string rejects absent", String(), Value(), false},
      {"untyped elements take any list", b.arena.New<Array>(b.Att(nullptr)), ValueList{1, "x"},
       true},
      {"string array rejects a number", b.ArrayOf(String()), ValueList{"a", 1}, false},
      {"empty list fits", b.ArrayOf(String()), ValueList{}, true},
      {"array rejects a map", b.ArrayOf(String()), ValueMap{}, false},
      {"array takes literal list", b.ArrayOf(Int()), ArrayVal{{1, 2}}, true},
      {"map: first entry fails", str_to_int, ValueMap{{"a", "x"}, {"b", 2}}, false},
      {"map: all pass", str_to_int, MapVal{{{"a", 1}, {"b", 2}}}, true},
      {"map takes object literal", str_to_int, Val{{"a", 1}}, true},
      {"object takes any map", b.Obj({{"a", Int()}}), ValueMap{{1, "x"}}, true},
      {"object rejects a list", b.Obj({}), ValueList{}, false},
      {"schema follows its type", b.Schema("s", Int()), "x", false},
      {"schema without type takes all", b.Schema("s", nullptr), "x", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.type->IsCompatible(c.value), c.fits) << c.what;
}

TEST(TypesTest, ObjectKeepsOrderThroughChanges) {
  Builder b;
  Object* o = b.Obj({{"a", String()}, {"b", Int()}, {"c", Int()}});
  AttributeExpr* replacement = b.Att(Boolean());
  // Set on an existing name replaces its attribute without moving it, while a new name goes to the
  // end.
  o->Set("a", replacement);
  o->Set("d", b.Att(Int()));
  EXPECT_THAT(Names(o), ElementsAre("a", "b", "c", "d"));
  EXPECT_EQ(o->Attribute("a"), replacement);
  o->Delete("b");
  o->Delete("missing");
  // Renaming or deleting a missing name changes nothing, so order stays as it was.
  o->Rename("missing", "x");
  o->Rename("c", "see");
  EXPECT_THAT(Names(o), ElementsAre("a", "see", "d"));
  EXPECT_EQ(o->Attribute("b"), nullptr);
}

// The members as a plain list, changed the way an object's members are documented to change:
// lookups take the first of a name, Set replaces it or appends, Delete removes it, Rename renames
// it.
struct ReferenceMembers {
  std::vector<std::pair<std::string, AttributeExpr*>> members;
  // Linear first match, the behaviour the object's index has to reproduce.
  std::vector<std::pair<std::string, AttributeExpr*>>::iterator First(const std::string& name) {
    return std::find_if(members.begin(), members.end(),
                        [&](const auto& m) { return m.first == name; });
  }
};

// Large objects keep a name index (small ones are scanned): a long run of every change, on names
// drawn from a small pool so that renames give two members one name, answers like the list.
TEST(TypesTest, LargeObjectsAnswerLikeTheMemberList) {
  Builder b;
  Object o;
  ReferenceMembers ref;
  std::vector<AttributeExpr*> atts;
  for (int i = 0; i < 8; ++i) atts.push_back(b.Att(Int()));
  // A fixed seed replays the same sequence of changes on every run, so a failing step number can
  // be reproduced.
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 20000; ++step) {
    // During the second 10,000 steps changed names come from only 40 values, so deletes, renames
    // and sets meet names already present far more often.
    const std::string name = "m" + std::to_string(next(step < 10000 ? 300 : 40));
    const std::string other = "m" + std::to_string(next(300));
    // Out of ten draws, two delete, one renames and seven set.
    switch (next(10)) {
      case 0:
      case 1: {
        o.Delete(name);
        if (auto it = ref.First(name); it != ref.members.end()) ref.members.erase(it);
        break;
      }
      case 2: {
        o.Rename(name, other);
        if (auto it = ref.First(name); it != ref.members.end()) it->first = other;
        break;
      }
      default: {
        AttributeExpr* a = atts[next(atts.size())];
        o.Set(name, a);
        if (auto it = ref.First(name); it != ref.members.end()) {
          it->second = a;
        } else {
          ref.members.emplace_back(name, a);
        }
      }
    }
    // A name is probed after every step, so a stale index entry shows up at the step that caused
    // it rather than only at the end.
    const std::string probe = "m" + std::to_string(next(300));
    auto it = ref.First(probe);
    ASSERT_EQ(o.Attribute(probe), it == ref.members.end() ? nullptr : it->second) << step;
    ASSERT_EQ(o.Has(probe), it != ref.members.end()) << step;
  }
  // Finally order and attributes must match the list position by position.
  ASSERT_EQ(o.size(), ref.members.size());
  for (size_t i = 0; i < o.size(); ++i) {
    EXPECT_EQ(o[i].Name, ref.members[i].first);
    EXPECT_EQ(o[i].Attribute, ref.members[i].second);
  }
}

// One object of 60,000 members: every member was set once, then replaced in place.
TEST(TypesTest, WideObjectSetsAndFindsEveryMember) {
  Builder b;
  Object o;
  AttributeExpr* first = b.Att(Int());
  AttributeExpr* second = b.Att(String());
  constexpr int kMembers = 60000;
  for (int i = 0; i < kMembers; ++i) o.Set("a" + std::to_string(i), first);
  // Starting from 59999 and stepping by two touches exactly the odd positions, so odd members end
  // with second and even ones keep first.
  for (int i = kMembers - 1; i >= 0; i -= 2) o.Set("a" + std::to_string(i), second);
  ASSERT_EQ(o.size(), static_cast<size_t>(kMembers));
  for (int i = 0; i < kMembers; ++i) {
    ASSERT_EQ(o[i].Name, "a" + std::to_string(i));
    ASSERT_EQ(o.Attribute(o[i].Name), i % 2 ? second : first);
  }
}

TEST(TypesTest, ObjectMergeSetsDeepCopies) {
  Builder b;
  Object* into = b.Obj({{"a", String()}, {"b", String()}});
  Object* from = b.Obj({{"b", Int()}, {"c", b.ArrayOf(Int())}});
  EXPECT_EQ(into->Merge(b.arena, from), into);
  EXPECT_THAT(Names(into), ElementsAre("a", "b", "c"));
  EXPECT_EQ(into->Attribute("b")->Type, Int());
  // The existing member b is replaced by a fresh copy, not by the source object's attribute.
  EXPECT_NE(into->Attribute("b"), from->Attribute("b"));
  // The deep copy reaches nested types: the array is a new one, while the Int primitive stays the
  // shared instance, as the hash shows.
  EXPECT_NE(into->Attribute("c")->Type, from->Attribute("c")->Type);
  EXPECT_EQ(into->Hash(), "_object_+a/string+b/int+c/_array_+int");
}

TEST(TypesTest, HelpersSeeThroughSchemasOnly) {
  Builder b;
  Object* obj = b.Obj({{"a", String()}});
  SchemaExpr* inner = b.Schema("inner", obj);
  SchemaExpr* alias = b.Schema("alias", inner);
  auto* result = b.arena.New<ResultSchemaExpr>(&b.arena, inner, "id");
  EXPECT_EQ(AsObject(alias), obj);
  EXPECT_EQ(AsObject(result), nullptr);
  EXPECT_EQ(AsObject(nullptr), nullptr);
  // The empty schema's type is an object with no members, reached through its attribute.
  EXPECT_EQ(AsObject(Empty()), Empty()->Attribute()->Type);
  EXPECT_TRUE(AsObject(Empty())->empty());
  EXPECT_TRUE(IsPrimitive(b.Schema("id", Int64())));
  EXPECT_FALSE(IsPrimitive(alias));
  EXPECT_TRUE(IsArray(b.Schema("list", b.ArrayOf(Int()))));
  // A schema naming itself ends the search instead of looping.
  SchemaExpr* loop = b.Schema("loop", nullptr);
  // Pointing the schema's attribute back at the schema makes a cycle that the walk's depth bound
  // ends with null.
  loop->Attribute()->Type = loop;
  EXPECT_EQ(AsObject(loop), nullptr);
}

TEST(TypesTest, UserTypeCopiesKeepEmptyAndShareViews) {
  Builder b;
  // Dup on the empty schema returns the same instance and ignores the attribute it is given.
  EXPECT_EQ(Empty()->Dup(b.arena, b.Att(String())), Empty());
  EXPECT_EQ(Empty()->Attribute()->Description, "Empty represents empty values");
  // Shared by every run, so nothing may write to it.
  Empty()->Finalize();
  // Rename and SetAttribute fault on the empty schema, while Finalize above returned without
  // error.
  EXPECT_THROW(Empty()->Rename("Other"), Fault);
  EXPECT_THROW(Empty()->SetAttribute(b.Att(String())), Fault);
  EXPECT_EQ(Empty()->Name(), "Empty");
  EXPECT_TRUE(AsObject(Empty())->empty());

  SchemaExpr* user = b.Schema("user", b.Obj({}));
  auto* result = b.arena.New<ResultSchemaExpr>(&b.arena, user, "application/vnd.user");
  result->ContentType = "application/json";
  result->Views.push_back(b.arena.New<ViewExpr>(b.Att(nullptr), "tiny", result));
  // The copy gets a new underlying schema carrying the given attribute, keeps the name and
  // identifier, loses ContentType and shares the view objects.
  auto* copy = dynamic_cast<ResultSchemaExpr*>(result->Dup(b.arena, b.Att(Int())));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->Schema, user);
  EXPECT_EQ(copy->Name(), "user");
  EXPECT_EQ(copy->Attribute()->Type, Int());
  EXPECT_EQ(copy->ID(), "application/vnd.user");
  EXPECT_EQ(copy->ContentType, "");
  EXPECT_THAT(copy->Views, ElementsAre(result->Views[0]));

  // A result over Empty keeps Empty, and copying it never changes Empty.
  auto* empty_result = b.arena.New<ResultSchemaExpr>(&b.arena, Empty(), "none");
  AttributeExpr* before = Empty()->Attribute();
  // The free Dup copies the whole result schema; its schema must still be the empty one and the
  // empty schema's attribute untouched.
  auto* dup = dynamic_cast<ResultSchemaExpr*>(Dup(b.arena, empty_result));
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup->Schema, Empty());
  EXPECT_EQ(Empty()->Attribute(), before);
}

TEST(TypesTest, LiteralContainersBecomePlainAtEveryLevel) {
  ArrayVal literal{{1, MapVal{{{"k", ArrayVal{{"x"}}}}}}};
  // ToSlice flattens the literal list, and the literal map and list nested inside it come out as
  // shared plain containers.
  ValueList plain = literal.ToSlice();
  ASSERT_EQ(plain.size(), 2u);
  const auto* map = plain[1].As<std::shared_ptr<const ValueMap>>();
  ASSERT_NE(map, nullptr);
  // The map's first entry holds the inner list, whose first element must be the string "x".
  const auto* inner = (**map)[0].second.As<std::shared_ptr<const ValueList>>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(*(**inner)[0].As<std::string>(), "x");
}

}  // namespace
}  // namespace vantor::dsl::expr
