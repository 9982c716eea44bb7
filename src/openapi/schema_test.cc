/*
 * Tests the schema side of the OpenAPI writer: SchemaBuilder turning model attributes and named
 * types into schemas, the Definitions registry's naming, Schema::Merge and Dup, literal conversion
 * and JSON text. Each test builds model expressions with the testing Builder, runs them through a
 * Definitions and SchemaBuilder of its own, and compares dumped JSON or registry contents. A
 * Definitions collects every named type the builder meets, so tests that count definitions start
 * from a fresh one.
 */
#include "openapi/schema.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"
#include "dsl/expr/testing.h"

namespace vantor::openapi {
namespace {

namespace expr = dsl::expr;
using expr::testing::Builder;

TEST(OpenAPISchemaTest, TypesAndAttributes) {
  Builder b;
  Definitions defs;
  SchemaBuilder sb(defs);
  struct Case {
    const char* name;
    expr::AttributeExpr* attribute;
    const char* want;
  } cases[] = {
      {"int is a 64-bit integer", b.Att(expr::Int()), R"({"type":"integer","format":"int64"})"},
      {"uint32", b.Att(expr::UInt32()), R"({"type":"integer","format":"int32"})"},
      {"datetime keeps the model's format", b.Att(expr::DateTime()),
       R"({"type":"string","format":"datetime"})"},
      {"any has no type", b.Att(expr::Any()), "{}"},
      {"a map allows any properties",
       b.Att(b.arena.New<expr::Map>(b.Att(expr::Int()), b.Att(expr::String()))),
       R"({"type":"object","additionalProperties":true})"},
      {"array lengths are item counts", nullptr,
       R"({"type":"array","items":{"type":"string"},"minItems":1})"},
      {"string lengths", nullptr, R"({"type":"string","minLength":1})"},
      {"a validation without format drops the type's", nullptr, R"({"type":"integer"})"},
  };
  // Cases 5 to 7 get their attributes here because each needs a Validation set on the attribute
  // after it is made. For case 5 the MinLength of an array attribute comes out as "minItems", not
  // "minLength".
  cases[5].attribute = b.Att(b.ArrayOf(expr::String()));
  cases[5].attribute->Validation.emplace().MinLength = 1;
  cases[6].attribute = b.Att(expr::String());
  cases[6].attribute->Validation.emplace().MinLength = 1;
  cases[7].attribute = b.Att(expr::Int32());
  // An empty Pattern still makes a validation without a format, and the expected output has no
  // "format", so the int32 type's own format is dropped.
  cases[7].attribute->Validation.emplace().Pattern = "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh empty Schema, while sb and defs are shared by all cases.
    EXPECT_EQ(ToJson(*sb.BuildAttributeSchema(std::make_shared<Schema>(), c.attribute)).dump(),
              c.want);
  }
}

TEST(OpenAPISchemaTest, RequiredNamesBelongToTheObject) {
  Builder b;
  expr::Object* object =
      b.Obj({{"id", expr::Int64()}, {"tags", b.ArrayOf(expr::String())}, {"note", expr::String()}});
  // The description reader marks a member required on the member itself.
  object->Attribute("tags")->Validation.emplace().AddRequired({"tags"});
  // The marks are added tags first, then id, yet the expected list is id then tags: member names
  // follow the object's declared member order, after the object's own "note".
  object->Attribute("id")->Validation.emplace().AddRequired({"id"});
  expr::AttributeExpr* whole = b.Att(object);
  whole->Validation.emplace().AddRequired({"note"});
  Definitions defs;
  SchemaPtr s = SchemaBuilder(defs).BuildAttributeSchema(std::make_shared<Schema>(), whole);
  EXPECT_THAT(s->Required, ::testing::ElementsAre("note", "id", "tags"));
  // The array member's self-mark is moved to the parent, so its own Required list ends up empty.
  EXPECT_TRUE(s->Properties.at("tags")->Required.empty());
  // No "format" and no "required" here: the id member carries a Validation (its self-mark) without
  // a format, which drops int64's format as in case 7 of the first test.
  EXPECT_EQ(ToJson(*s->Properties.at("id")).dump(), R"({"type":"integer"})");
}

TEST(OpenAPISchemaTest, NamedTypesAreDefinedOnceAndReferenced) {
  Builder b;
  // A schema whose member is a list of itself.
  auto* node = b.Schema("node", b.Obj({{"name", expr::String()}}));
  // The member is added after the schema exists so it can refer to node itself, making the type
  // recursive.
  static_cast<expr::Object*>(node->Attribute()->Type)->Set("children", b.Att(b.ArrayOf(node)));
  Definitions defs;
  SchemaBuilder sb(defs);
  EXPECT_EQ(sb.TypeSchema(node)->Ref, "#/definitions/node");
  // With prefix "tree" the definition name becomes "TreeNode": the prefix is capitalised and put
  // in front.
  EXPECT_EQ(sb.TypeSchemaWithPrefix(node, "tree")->Ref, "#/definitions/TreeNode");
  // Only two definitions: the recursive children item reuses the name registered before node's
  // schema was filled instead of adding a third.
  ASSERT_EQ(defs.All().size(), 2u);
  // Properties print sorted ("children" before "name") because they are kept in a std::map.
  EXPECT_EQ(ToJson(*defs.All().at("node")).dump(),
            R"({"title":"node","type":"object","properties":{"children":{"type":"array","items":)"
            R"({"$ref":"#/definitions/node"}},"name":{"type":"string"}}})");
  // Inside a definition a named type is referenced without the prefix.
  EXPECT_EQ(defs.All().at("TreeNode")->Properties.at("children")->Items->Ref, "#/definitions/node");
}

TEST(OpenAPISchemaTest, ResultTypesAreRenamedWithTheirPrefix) {
  Builder b;
  auto* body = b.Schema("ShowNot FoundResponseBody", b.Obj({{"id", expr::Int()}}));
  Definitions defs;
  SchemaBuilder sb(defs);
  // Prefix "user" becomes "User" and the space is dropped: "ShowNot FoundResponseBody" turns into
  // "UserShowNotFoundResponseBody".
  EXPECT_EQ(sb.ResultTypeRefWithPrefix(body, "default", "user"),
            "#/definitions/UserShowNotFoundResponseBody");
  // The model schema is renamed in place, which is how the second call below finds it already
  // defined.
  EXPECT_EQ(body->Name(), "UserShowNotFoundResponseBody");
  // Found under its new name the second time: the same reference, no second definition.
  EXPECT_EQ(sb.ResultTypeRefWithPrefix(body, "default", "user"),
            "#/definitions/UserShowNotFoundResponseBody");
  ASSERT_EQ(defs.All().size(), 1u);
  // The definition's title is the new name after "Mediatype identifier: ".
  EXPECT_EQ(defs.All().begin()->second->Title,
            "Mediatype identifier: UserShowNotFoundResponseBody");
}

TEST(OpenAPISchemaTest, DefinitionNamesAreValidAndUnique) {
  Definitions defs;
  ASSERT_TRUE(defs.Register("Show Not Found"));
  ASSERT_TRUE(defs.Register("ShowNotFound"));
  ASSERT_TRUE(defs.Register("订单"));
  EXPECT_FALSE(defs.Register("ShowNotFound"));  // the first schema of a name stays
  // "Show Not Found" cleans to "ShowNotFound" and takes that name first, so the later exact
  // "ShowNotFound" gets the number 2.
  EXPECT_EQ(defs.NameOf("Show Not Found"), "ShowNotFound");
  EXPECT_EQ(defs.NameOf("ShowNotFound"), "ShowNotFound2");
  // A type name left with no valid characters falls back to "Definition".
  EXPECT_EQ(defs.NameOf("订单"), "Definition");
}

TEST(OpenAPISchemaTest, MergeKeepsThisSchemaAndLoosensBounds) {
  Schema here;
  here.Minimum = 5;
  here.Maximum = 10;
  here.Type = "object";
  here.Properties["a"] = std::make_shared<Schema>();
  here.Properties["a"]->Type = "string";
  Schema other;
  other.Minimum = 2;
  other.Maximum = 8;
  other.Type = "array";
  other.Format = "f";
  other.Properties["a"] = std::make_shared<Schema>();
  other.Properties["b"] = std::make_shared<Schema>();
  other.Required = {"a"};
  other.Description = "not merged";
  here.Merge(other);
  // Bounds loosen: the minimum is the smaller of 5 and 2, the maximum the larger of 10 and 8.
  EXPECT_EQ(here.Minimum, 2);
  EXPECT_EQ(here.Maximum, 10);
  EXPECT_EQ(here.Type, "object");
  // Type was set here and stays; Format was unset here and is taken from other.
  EXPECT_EQ(here.Format, "f");
  // A property present on both sides keeps this schema's entry; only "b", missing here, is added.
  EXPECT_EQ(here.Properties.at("a")->Type, "string");
  EXPECT_TRUE(here.Properties.count("b"));
  EXPECT_THAT(here.Required, ::testing::ElementsAre("a"));
  // Description is not filled from other even though it is empty here.
  EXPECT_EQ(here.Description, "");

  SchemaPtr copy = here.Dup();
  // Dup copies property schemas too, so changing the copy's "a" leaves the original unchanged.
  copy->Properties.at("a")->Type = "number";
  EXPECT_EQ(here.Properties.at("a")->Type, "string");
}

TEST(OpenAPISchemaTest, LiteralsBecomeJSON) {
  expr::ValueMap by_number = {{expr::Value(2), "two"}, {expr::Value(10), "ten"}};
  // Number keys become text and then sort as text, so "10" comes before "2".
  EXPECT_EQ(ToStringMap(expr::Value(by_number)).dump(), R"({"10":"ten","2":"two"})");
  EXPECT_EQ(ToStringKey(expr::Value(true)), "true");
  EXPECT_EQ(ToStringKey(expr::Value(0.5)), "0.5");
  // Large numbers are written in full digits without an exponent.
  EXPECT_EQ(ToStringKey(expr::Value(1e21)), "1000000000000000000000");
  // A list is not a valid map key and raises Fault rather than Error.
  EXPECT_THROW(ToStringKey(expr::Value(expr::ValueList{})), Fault);
  // A byte sequence becomes a single JSON text, not an array of numbers.
  EXPECT_EQ(ToStringMap(expr::Value(expr::ByteSeq{'h', 'i'})), "aGk=");
}

TEST(OpenAPISchemaTest, JSONDeclaresTheHyperSchemaUnlessAReference) {
  Schema s;
  s.Type = "string";
  EXPECT_EQ(s.JSON(),
            R"({"$schema":"http://json-schema.org/draft-04/hyper-schema#","type":"string"})");
  s.Ref = "#/definitions/x";
  // With a Ref the "$schema" member is left out and "$ref" follows the other fields.
  EXPECT_EQ(s.JSON(), R"({"type":"string","$ref":"#/definitions/x"})");
}

}  // namespace
}  // namespace vantor::openapi
