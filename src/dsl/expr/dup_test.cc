/*
 * Tests for the deep copy. One checks that a schema referring to itself is copied exactly once,
 * with every inner reference pointing at that one copy. The other checks that each field but the
 * examples is carried over, that Empty and null pass through unchanged, and that the copy can
 * change without touching the original.
 */
#include "dsl/expr/dup.h"

#include <gtest/gtest.h>

#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using testing::Builder;

TEST(DupTest, SelfReferencingSchemaIsCopiedOnce) {
  Builder b;
  SchemaExpr* tree = b.Schema("tree", b.Obj({{"name", String()}}));
  // The schema refers to itself twice: through an array element and directly through "parent".
  AsObject(tree)->Set("children", b.Att(b.ArrayOf(tree)));
  AsObject(tree)->Set("parent", b.Att(tree));

  AttributeExpr* copy = DupAtt(b.arena, b.Att(tree));
  auto* tree2 = dynamic_cast<SchemaExpr*>(copy->Type);
  ASSERT_NE(tree2, nullptr);
  EXPECT_NE(tree2, tree);
  EXPECT_EQ(tree2->SchemaName, "tree");
  Object* obj = AsObject(tree2);
  ASSERT_NE(obj, nullptr);
  EXPECT_NE(obj, AsObject(tree));
  // Both self references land on the single copy tree2, not on the original tree.
  EXPECT_EQ(AsArray(obj->Attribute("children")->Type)->ElemType->Type, tree2);
  EXPECT_EQ(obj->Attribute("parent")->Type, tree2);
  EXPECT_EQ(obj->Attribute("name")->Type, String());
  // The String type is shared, but the member attribute holding it is a new one.
  EXPECT_NE(obj->Attribute("name"), AsObject(tree)->Attribute("name"));
}

TEST(DupTest, CopiesFieldsButNotExamples) {
  Builder b;
  // A map with a String key and an Empty element, so both shared kinds are checked inside a copied
  // container.
  AttributeExpr* a = b.Att(b.arena.New<Map>(b.Att(String()), b.Att(Empty())), "described");
  a->Validation.emplace().AddRequired({"k"});
  a->Meta = MetaExpr{{{"tag", {"v"}}}};
  a->DefaultValue = "d";
  a->UserExamples.push_back(b.arena.New<ExampleExpr>());
  AttributeExpr* copy = DupAtt(b.arena, a);
  EXPECT_EQ(copy->Description, "described");
  EXPECT_EQ(copy->Validation->Required, a->Validation->Required);
  EXPECT_TRUE(copy->Meta->Has("tag"));
  EXPECT_EQ(*copy->DefaultValue.As<std::string>(), "d");
  // The example pushed above is not carried into the copy.
  EXPECT_TRUE(copy->UserExamples.empty());
  auto* map = dynamic_cast<Map*>(copy->Type);
  ASSERT_NE(map, nullptr);
  EXPECT_NE(map, a->Type);
  // Only the map itself is new: its Empty element type and String key type are the same objects.
  EXPECT_EQ(map->ElemType->Type, Empty());
  EXPECT_EQ(map->KeyType->Type, String());

  // Changing the copy leaves the original alone.
  copy->Validation->AddRequired({"other"});
  EXPECT_EQ(a->Validation->Required.size(), 1u);
  EXPECT_EQ(Dup(b.arena, Empty()), Empty());
  EXPECT_EQ(DupAtt(b.arena, nullptr), nullptr);
}

}  // namespace
}  // namespace vantor::dsl::expr
