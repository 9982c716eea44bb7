/*
 * Exercises the Scala type mapping over attributes built with the expression test builder. It
 * covers native names, the faults for types that cannot be mapped, the Option rules under the
 * force flags, and object parameter lists with nested value-object names.
 */
#include "codegen/scala/types.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "dsl/expr/testing.h"

namespace vantor::codegen::scala {
namespace {

namespace expr = dsl::expr;
using expr::AttributeExpr;

class ScalaTypesTest : public ::testing::Test {
 protected:
  // Makes an attribute required the way IsRequired reads it: through a non-empty Required list.
  AttributeExpr* Att(expr::DataType* type, bool required) {
    AttributeExpr* att = b_.Att(type);
    if (required) {
      att->Validation.emplace();
      att->Validation->Required = {"self"};
    }
    return att;
  }
  std::string Def(AttributeExpr* att, bool no_option = false, bool force_option = false) {
    // ptr and use_default are passed, but ScalaTypeDef ignores them.
    return ScalaTypeDef(att, false, true, no_option, force_option);
  }

  expr::testing::Builder b_;
};

TEST_F(ScalaTypesTest, NativeNamesOfEveryPrimitive) {
  struct Case {
    expr::Primitive* type;
    const char* want;
  } cases[] = {
      {expr::Boolean(), "Boolean"}, {expr::Int(), "Int"},         {expr::Int32(), "Int"},
      {expr::UInt(), "Int"},        {expr::UInt32(), "Int"},      {expr::Int64(), "Long"},
      {expr::UInt64(), "Long"},     {expr::Float32(), "Float"},   {expr::Float64(), "Double"},
      {expr::String(), "String"},   {expr::DateTime(), "String"}, {expr::Bytes(), "Array[Byte]"},
      {expr::Any(), "Any"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScalaNativeTypeName(c.type), c.want) << c.want;
}

TEST_F(ScalaTypesTest, TypesItCannotMapAreFaultsNamingTheType) {
  try {
    // An array is not primitive, so the native-name lookup throws, and the message labels the
    // type.
    ScalaNativeTypeName(b_.ArrayOf(expr::String()));
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_STREQ(f.what(), "cannot compute native Scala type for *expr.Array");
  }
  // A default AttributeExpr has no type, which TypeDef reports as a Fault with the "<nil>" label.
  AttributeExpr untyped;
  try {
    Def(&untyped);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_STREQ(f.what(), "unknown data type <nil>");
  }
}

TEST_F(ScalaTypesTest, OptionFollowsRequiredAndTheForceFlags) {
  // A user schema named "order", rendered as Order wherever it appears as an element or value.
  auto* order = b_.Schema("order", b_.Obj({{"id", expr::Int64()}}));
  auto* req_string = Att(expr::String(), true);
  auto* opt_string = Att(expr::String(), false);
  auto* req_ints = Att(b_.ArrayOf(expr::Int()), true);
  auto* opt_ints = Att(b_.ArrayOf(expr::Int()), false);
  // A map from String to Order; it is optional, so it gets Option even though its parts stay
  // plain.
  auto* opt_map = Att(b_.arena.New<expr::Map>(b_.Att(expr::String()), b_.Att(order)), false);
  auto* req_map = Att(b_.arena.New<expr::Map>(b_.Att(expr::String()), b_.Att(expr::Int())), true);
  auto* opt_order = Att(order, false);
  // Each case pairs an attribute with the two force flags and the exact expected text.
  struct Case {
    AttributeExpr* att;
    bool no_option, force_option;
    const char* want;
  } cases[] = {
      {req_string, false, false, "String"},
      {opt_string, false, false, "Option[String]"},
      {req_string, false, true, "Option[String]"},
      {opt_string, true, false, "String"},
      {req_ints, false, false, "List[Int]"},
      {opt_ints, false, false, "Option[List[Int]]"},
      {req_ints, false, true, "Option[List[Int]]"},
      // No Option around an array for force_no_option, and never around its elements.
      {opt_ints, true, false, "Option[List[Int]]"},
      {opt_map, false, false, "Option[Map[String,Order]]"},
      {req_map, false, true, "Map[String,Int]"},
      {opt_order, false, false, "Option[Order]"},
      {opt_order, true, false, "Order"},
      {Att(expr::DateTime(), true), false, false, "String"},
      {Att(expr::Bytes(), true), false, false, "Array[Byte]"},
  };
  for (const Case& c : cases) {
    // The expected text doubles as the failure label, since the cases have no names.
    EXPECT_EQ(Def(c.att, c.no_option, c.force_option), c.want) << c.want;
  }
}

TEST_F(ScalaTypesTest, ObjectsGiveParameterListsAndNestedObjectsTheirValueObjectNames) {
  auto* object = b_.arena.New<expr::Object>();
  object->Set("id", Att(expr::Int64(), true));
  object->Set("name", Att(expr::String(), false));
  // A top-level object becomes a parameter list: the required id is plain, the optional name is in
  // Option, and every line ends in a comma.
  EXPECT_EQ(Def(b_.Att(object)), "(\n\tid: Long,\n\tname: Option[String],\n)");
  // force_option reaches each member, so even the required id becomes Option[Long].
  EXPECT_EQ(Def(b_.Att(object), false, true), "(\n\tid: Option[Long],\n\tname: Option[String],\n)");

  // Names Scala reads otherwise are written in backticks; a nested inline object is the value
  // object named after its member (never a parameter list inside a parameter list).
  auto* outer = b_.arena.New<expr::Object>();
  // A reserved word used as a member name must come out in backticks.
  outer->Set("type", Att(expr::String(), true));
  outer->Set("first-name", Att(expr::String(), true));
  // An optional nested object is named after its member, HomeAddress, and wrapped in Option.
  outer->Set("home_address", Att(object, false));
  // An array of the inline object also takes its element name from the member, giving List[Lines].
  outer->Set("lines", Att(b_.ArrayOf(object), true));
  EXPECT_EQ(Def(b_.Att(outer)),
            "(\n\t`type`: String,\n\t`first-name`: String,\n\thome_address: "
            "Option[HomeAddress],\n\tlines: List[Lines],\n)");
}

// Covers the name table, the CamelCase fallback and the member names that carry element types.
TEST_F(ScalaTypesTest, TypeNamesFromModelTypeNames) {
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {
      {"array", "List[String]"}, {"int32", "Int"},       {"int64", "Long"},
      {"float32", "Float"},      {"float64", "Double"},  {"datetime", "String"},
      {"string", "String"},      {"boolean", "Boolean"}, {"int", "Int"},
      {"uint", "Int"},           {"uint32", "Int"},      {"uint64", "Long"},
      {"bytes", "Array[Byte]"},  {"order", "Order"},     {"order_item", "OrderItem"},
      {"2fa", "`2fa`"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScalaNativeTypeNameFromAttributeTypeName(c.name), c.want) << c.name;
  }
  auto* order = b_.Schema("order", b_.Obj({{"id", expr::Int64()}}));
  // Member type names keep element types and add no Option; maps put a space after the comma,
  // unlike ScalaTypeDef's Map[K,V].
  EXPECT_EQ(ScalaMemberTypeName(b_.Att(b_.ArrayOf(expr::Int64()))), "List[Long]");
  EXPECT_EQ(ScalaMemberTypeName(b_.Att(b_.ArrayOf(order))), "List[Order]");
  EXPECT_EQ(ScalaMemberTypeName(
                b_.Att(b_.arena.New<expr::Map>(b_.Att(expr::String()), b_.Att(expr::Bytes())))),
            "Map[String, Array[Byte]]");
  // A schema attribute gives its own name, CamelCase with an upper first letter.
  EXPECT_EQ(ScalaTypeName(b_.Att(order)), "Order");
}

}  // namespace
}  // namespace vantor::codegen::scala
