/*
 * Tests for flattening with a shop-like fixture. They check that dotted names follow nesting
 * through schemas and inline objects while arrays stay leaves, that leaves share the schemas'
 * attributes without changing them, that innermost names keep the first position and the last
 * attribute, and that schemas containing themselves or each other terminate.
 */
#include "dsl/expr/flatten.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using testing::Builder;
using ::testing::ElementsAre;
using testing::Names;

// user reaches address twice, through home and directly as "work", and holds an array of address
// and an inline object.
struct Shop {
  Builder b;
  SchemaExpr* address = b.Schema("address", b.Obj({{"city", String()}, {"zip", String()}}));
  SchemaExpr* home = b.Schema("home", b.Obj({{"id", Int()}, {"address", address}}));
  Object* user = b.Obj({{"id", Int64()},
                        {"home", home},
                        {"work", address},
                        {"tags", b.ArrayOf(address)},
                        {"extra", b.Obj({{"note", String()}})}});
};

TEST(FlattenTest, ListsLeavesUnderDottedPathsWithoutChangingSchemas) {
  Shop s;
  auto* flat = s.b.arena.New<Object>();
  FlatObject(flat, s.user);
  // "tags" is an array and stays a leaf, while the inline "extra" object is expanded like a
  // schema.
  EXPECT_THAT(Names(flat), ElementsAre("id", "home.id", "home.address.city", "home.address.zip",
                                       "work.city", "work.zip", "tags", "extra.note"));
  // Flat members are the schema's own attributes, not copies.
  EXPECT_EQ(flat->Attribute("work.city"), AsObject(s.address)->Attribute("city"));
  EXPECT_THAT(Names(AsObject(s.address)), ElementsAre("city", "zip"));

  // A second flattening in the same run gives the same paths.
  auto* again = s.b.arena.New<Object>();
  FlatObject(again, s.user);
  EXPECT_EQ(Names(again), Names(flat));
}

TEST(FlattenTest, InMostNameKeepsFirstPositionAndLastAttribute) {
  Shop s;
  auto* flat = s.b.arena.New<Object>();
  FlatObjectInMostName(flat, s.user);
  // "id" of home replaces user's Int64 "id" but keeps its first place; "city" and "zip" of "work"
  // likewise replace those of "home.address".
  EXPECT_THAT(Names(flat), ElementsAre("id", "city", "zip", "tags", "note"));
  EXPECT_EQ(flat->Attribute("id"), AsObject(s.home)->Attribute("id"));
  EXPECT_EQ(flat->Attribute("city"), AsObject(s.address)->Attribute("city"));
}

TEST(FlattenTest, SelfContainingSchemasTerminate) {
  Builder b;
  SchemaExpr* category = b.Schema("category", b.Obj({{"name", String()}}));
  // category contains itself, and the schemas a and c contain each other.
  AsObject(category)->Set("parent", b.Att(category));
  SchemaExpr* a = b.Schema("a", b.Obj({{"x", Int()}}));
  SchemaExpr* c = b.Schema("c", b.Obj({{"a", a}}));
  AsObject(a)->Set("c", b.Att(c));

  auto* flat = b.arena.New<Object>();
  FlatObject(flat, AsObject(category));
  EXPECT_THAT(Names(flat), ElementsAre("name", "parent"));

  Object* holder = b.Obj({{"cat", category}, {"a", a}});
  flat = b.arena.New<Object>();
  FlatObject(flat, holder);
  // Inside holder, a enters c, whose member "a" points back to a, which is still on the path, so
  // "a.c.a" is a leaf.
  EXPECT_THAT(Names(flat), ElementsAre("cat.name", "cat.parent", "a.x", "a.c.a"));
  flat = b.arena.New<Object>();
  FlatObjectInMostName(flat, holder);
  EXPECT_THAT(Names(flat), ElementsAre("name", "parent", "x", "a"));
}

}  // namespace
}  // namespace vantor::dsl::expr
