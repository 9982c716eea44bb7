/*
 * Tests the Go type mapping with a fixture whose Builder creates attributes, one-member schemas
 * and inline objects. A single NameScope is shared by every call in a test, so names handed out
 * earlier affect later ones. Covers native names, faults, definitions with pointers, comments and
 * tags, name collisions, references and variables, and tag and field-name meta.
 */
#include "codegen/golang/types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"
#include "dsl/expr/testing.h"

namespace vantor::codegen::golang {
namespace {

using dsl::expr::AttributeExpr;
using dsl::expr::MetaExpr;
using dsl::expr::Object;
using ::testing::HasSubstr;
namespace expr = dsl::expr;

class GoTypesTest : public ::testing::Test {
 protected:
  AttributeExpr* Att(dsl::expr::DataType* type) { return b_.Att(type); }
  // Every schema gets the same object with one int64 "id", so only the name tells schemas apart.
  expr::SchemaExpr* Schema(const std::string& name) {
    return b_.Schema(name, b_.Obj({{"id", expr::Int64()}}));
  }
  AttributeExpr* ObjectAtt(const std::vector<std::pair<std::string, AttributeExpr*>>& members) {
    auto* o = b_.arena.New<Object>();
    // Members are set in the order given, and the expected struct text lists its field lines in
    // that same order.
    for (const auto& [name, att] : members) o->Set(name, att);
    return Att(o);
  }

  expr::testing::Builder b_;
  NameScope scope_;
};

TEST_F(GoTypesTest, NativeNamesOfEveryPrimitive) {
  struct Case {
    expr::Primitive* type;
    const char* want;
  } cases[] = {
      {expr::Boolean(), "bool"},       {expr::Int(), "int"},
      {expr::Int32(), "int32"},        {expr::Int64(), "int64"},
      {expr::UInt(), "uint"},          {expr::UInt32(), "uint32"},
      {expr::UInt64(), "uint64"},      {expr::Float32(), "float32"},
      {expr::Float64(), "float64"},    {expr::String(), "string"},
      {expr::DateTime(), "time.Time"}, {expr::Bytes(), "[]byte"},
      {expr::Any(), "interface{}"},
  };
  // Each primitive kind maps to one Go spelling, including the qualified time.Time and the slice
  // []byte.
  for (const Case& c : cases) EXPECT_EQ(GoNativeTypeName(c.type), c.want);
}

TEST_F(GoTypesTest, TypesItCannotMapAreFaultsNamingTheType) {
  try {
    // An array is not a primitive, so GoNativeTypeName rejects it, and the message labels the type
    // "*expr.Array".
    GoNativeTypeName(b_.ArrayOf(expr::String()));
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_STREQ(f.what(), "cannot compute native Go type for *expr.Array");
  }
  // A default-constructed attribute has no type; the fault labels that null type "<nil>".
  AttributeExpr untyped;
  try {
    GoTypeDef(scope_, &untyped, false, false);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_STREQ(f.what(), "unknown data type <nil>");
  }
  // GoFullTypeName rejects the untyped attribute too, before pkg plays any part.
  EXPECT_THROW(GoFullTypeName(scope_, &untyped, "pkg"), Fault);
}

TEST_F(GoTypesTest, TypeDefinitions) {
  expr::SchemaExpr* user = Schema("user");
  // Map key and element are attributes, so an object-like element is detected and written with
  // "*".
  auto* string_map = b_.arena.New<expr::Map>(Att(expr::String()), Att(expr::Int()));
  auto* user_map = b_.arena.New<expr::Map>(Att(expr::String()), Att(user));
  struct Case {
    AttributeExpr* att;
    bool ptr;
    const char* want;
  } cases[] = {
      {Att(expr::String()), false, "string"},
      {Att(expr::String()), true, "string"},  // pointers apply to struct fields only
      {Att(b_.ArrayOf(expr::Int64())), false, "[]int64"},
      {Att(b_.ArrayOf(user)), false, "[]*User"},
      {Att(string_map), false, "map[string]int"},
      {Att(user_map), false, "map[string]*User"},
      {Att(user), false, "User"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GoTypeDef(scope_, c.att, c.ptr, false), c.want) << c.want;
  }
  EXPECT_EQ(GoTypeDef(scope_, Att(b_.ArrayOf(user)), false, false, "domain"), "[]*domain.User");
}

TEST_F(GoTypesTest, StructFieldsWithPointersCommentsAndTags) {
  expr::SchemaExpr* address = Schema("address");
  AttributeExpr* name = Att(expr::String());
  name->Description = "the user's name";
  AttributeExpr* tagged = Att(expr::Int64());
  // The meta lists two tags out of key order, an unrelated key and a field-name override. The
  // expected line therefore shows "json" before "orm", drops "other", and names the field
  // "Identity".
  tagged->Meta = MetaExpr{{{"struct:tag:orm", {"pk"}},
                           {"struct:tag:json", {"id"}},
                           {"other", {"x"}},
                           {"struct:field:name", {"identity"}}}};
  AttributeExpr* att = ObjectAtt({{"id", tagged},
                                  {"name", name},
                                  {"home", Att(address)},
                                  {"tags", Att(b_.ArrayOf(address))},
                                  {"raw", Att(expr::Bytes())},
                                  {"anything", Att(expr::Any())}});

  EXPECT_EQ(GoTypeDef(scope_, att, false, false),
            "struct {\n"
            "\tIdentity int64 `json:\"id\" orm:\"pk\"`\n"
            "\t// the user's name\n\tName string\n"
            "\tHome *Address\n"
            "\tTags []*Address\n"
            "\tRaw []byte\n"
            "\tAnything interface{}\n"
            "}");
  // With ptr, primitives become pointers except bytes and any.
  EXPECT_EQ(GoTypeDef(scope_, att, true, false),
            "struct {\n"
            "\tIdentity *int64 `json:\"id\" orm:\"pk\"`\n"
            "\t// the user's name\n\tName *string\n"
            "\tHome *Address\n"
            "\tTags []*Address\n"
            "\tRaw []byte\n"
            "\tAnything interface{}\n"
            "}");
  // With a package, the named field type is qualified while the struct itself stays inline.
  EXPECT_THAT(GoTypeDef(scope_, att, false, false, "domain"),
              HasSubstr("\tHome *domain.Address\n"));
}

TEST_F(GoTypesTest, SchemasWithTheSameGoNameGetNumberedInFirstUseOrder) {
  expr::SchemaExpr* dashed = Schema("user-info");
  expr::SchemaExpr* underscored = Schema("user_info");
  // Names are given in first-use order. "user_info" is asked for first and gets the plain name,
  // although "user-info" was created earlier.
  EXPECT_EQ(GoTypeName(scope_, Att(underscored)), "UserInfo");
  EXPECT_EQ(GoTypeName(scope_, Att(dashed)), "UserInfo1");
  // The same type keeps its name, qualified or not.
  EXPECT_EQ(GoFullTypeName(scope_, Att(underscored), "domain"), "domain.UserInfo");
  EXPECT_EQ(GoFullTypeName(scope_, Att(dashed), ""), "UserInfo1");
}

TEST_F(GoTypesTest, ReferencesAndVariablesOfNamedTypesArePointers) {
  expr::SchemaExpr* user = Schema("user");
  AttributeExpr* inline_object = ObjectAtt({{"a", Att(expr::Int())}});
  struct Case {
    AttributeExpr* att;
    const char* ref;
    const char* var;
  } cases[] = {
      {Att(user), "*models.User", "&v"},
      {Att(b_.ArrayOf(user)), "[]*models.User", "v"},
      {Att(expr::String()), "string", "v"},
      {inline_object, "struct {\n\tA int\n}", "v"},
  };
  for (const Case& c : cases) {
    // A named schema is referenced through a pointer and passed as "&v", while slices, primitives
    // and inline structs are used as they are.
    EXPECT_EQ(GoFullTypeRef(scope_, c.att, "models"), c.ref);
    EXPECT_EQ(GoVar("v", c.att->Type), c.var);
  }
  EXPECT_EQ(GoTypeRef(scope_, Att(user)), "*User");
}

TEST_F(GoTypesTest, TagsAndFieldNames) {
  AttributeExpr* att = Att(expr::String());
  EXPECT_EQ(AttributeTags(nullptr, att), "");
  // The empty first value keeps its comma, and "domain" sorts before "pg" in the output.
  att->Meta = MetaExpr{{{"struct:tag:pg", {"", "pk"}}, {"struct:tag:domain", {"path(A.B)"}}}};
  EXPECT_EQ(AttributeTags(nullptr, att), " `domain:\"path(A.B)\" pg:\",pk\"`");

  EXPECT_EQ(GoifyAtt(att, "type", false), "type_");
  EXPECT_EQ(GoifyAtt(att, "user_id", true), "UserId");
  // With two values, only the first renames the field.
  att->Meta->entries["struct:field:name"] = {"given_name", "ignored"};
  EXPECT_EQ(GoifyAtt(att, "user_id", true), "GivenName");
}

}  // namespace
}  // namespace vantor::codegen::golang
