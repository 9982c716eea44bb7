/*
 * Tests of the root model. They cover the order and content of the walked sets, the Empty payloads
 * and results the passes give methods, and the default view of result schemas. They also check the
 * Fault for a wrong result schema element, exact and first-match name lookups that survive renames
 * and appends, error resolution from method to service to root, and expression names with quoting.
 * The Model helper allocates schemas, services and methods in the root's arena and appends them to
 * the root.
 */
#include "dsl/expr/root.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"
#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using ::testing::ElementsAre;

struct Model {
  RootExpr root;
  Arena& arena = root.arena();

  SchemaExpr* AddSchema(const std::string& name, DataType* type) {
    auto* s = arena.New<SchemaExpr>(name, arena.New<AttributeExpr>(type));
    root.Schemas.push_back(s);
    return s;
  }
  ServiceExpr* AddService(const std::string& name, std::vector<std::string> methods) {
    auto* s = arena.New<ServiceExpr>(&root);
    s->Name = name;
    for (const auto& m : methods) {
      // Methods get the root's arena so the passes can allocate their default payload and result.
      auto* method = arena.New<MethodExpr>(&arena);
      method->Name = m;
      method->Service = s;
      s->Methods.push_back(method);
    }
    root.Services.push_back(s);
    return s;
  }
};

TEST(RootTest, WalksSetsInOrder) {
  Model m;
  SchemaExpr* user = m.AddSchema("user", m.arena.New<Object>());
  m.AddSchema("order", m.arena.New<Object>());
  auto* result = m.arena.New<ResultSchemaExpr>(&m.arena, user, "application/vnd.user");
  m.root.ResultSchemas.push_back(result);
  m.AddService("a", {"x", "y"});
  m.AddService("b", {"z"});

  std::vector<std::vector<std::string>> sets;
  m.root.WalkSets([&](const ExpressionSet& set) {
    sets.emplace_back();
    for (Expression* e : set) sets.back().push_back(e->ExprName());
  });
  // There are eight sets. The schema set lists the attributes, which name themselves "attribute".
  // The HTTP part is walked alone, and its service and endpoint sets are empty because no HTTP
  // services exist.
  EXPECT_THAT(sets,
              ElementsAre(ElementsAre("API"), ElementsAre("attribute", "attribute"),
                          ElementsAre("Schema user"), ElementsAre("service \"a\"", "service \"b\""),
                          ElementsAre("service \"a\" method \"x\"", "service \"a\" method \"y\"",
                                      "service \"b\" method \"z\""),
                          ElementsAre("API HTTP"), ElementsAre(), ElementsAre()));
  ASSERT_NE(m.root.Project, nullptr);  // the walk supplies the project
  EXPECT_EQ(m.root.Project->Name, "");
}

TEST(RootTest, PassesGiveMethodsEmptyPayloadAndResult) {
  Model m;
  ServiceExpr* s = m.AddService("user", {"create"});
  auto* explicit_result = m.arena.New<AttributeExpr>(String());
  s->Methods[0]->Result = explicit_result;
  m.AddService("other", {"list"});
  DslContext ctx;
  ctx.RegisterRoot(&m.root);
  ctx.RunDSL();
  MethodExpr* create = s->Methods[0];
  EXPECT_EQ(create->Payload->Type, Empty());
  // A result given before the run is kept, not replaced.
  EXPECT_EQ(create->Result, explicit_result);
  MethodExpr* list = m.root.Service("other")->Method("list");
  EXPECT_EQ(list->Payload->Type, Empty());
  EXPECT_EQ(list->Result->Type, Empty());
  // Payload and result of the same method are distinct attributes even though both are Empty.
  EXPECT_NE(list->Payload, list->Result);
}

TEST(RootTest, ResultSchemaGetsOneDefaultView) {
  Model m;
  SchemaExpr* item = m.AddSchema("item", m.arena.New<Object>());
  AsObject(item)->Set("id", m.arena.New<AttributeExpr>(Int()));
  // An array of item objects, so the default view must come from the element's object.
  SchemaExpr* list = m.AddSchema("items", m.arena.New<Array>(m.arena.New<AttributeExpr>(item)));
  auto* result = m.arena.New<ResultSchemaExpr>(&m.arena, list, "application/vnd.items");
  auto* tiny = m.arena.New<ResultSchemaExpr>(&m.arena, item, "application/vnd.item");
  auto* given = m.arena.New<ViewExpr>(m.arena.New<AttributeExpr>(), "default", tiny);
  tiny->Views.push_back(given);
  m.root.ResultSchemas = {result, tiny};
  DslContext ctx;
  ctx.RegisterRoot(&m.root);
  ctx.RunDSL();

  // The run adds exactly one view, "default", to the schema that had none.
  ASSERT_EQ(result->Views.size(), 1u);
  ViewExpr* view = result->View("default");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Parent, result);
  Object* shown = dynamic_cast<Object*>(view->Attribute()->Type);
  ASSERT_NE(shown, nullptr);
  // The view holds a copy of the element's object, so it has the element's "id" member.
  EXPECT_THAT(testing::Names(shown), ElementsAre("id"));  // a copy of the element's object
  EXPECT_TRUE(result->ViewHasAttribute("default", "id"));
  // Asking about a view that does not exist gives false, not a fault.
  EXPECT_FALSE(result->ViewHasAttribute("tiny", "id"));
  EXPECT_EQ(view->EvalName(), "view \"default\" of Schema items");
  EXPECT_FALSE(result->HasMultipleViews());
  // A schema that already had a "default" view keeps it and gets no second one.
  EXPECT_THAT(tiny->Views, ElementsAre(given));
}

TEST(RootTest, WrongElementInResultSchemasIsAFault) {
  Model m;
  m.root.ResultSchemas.push_back(m.AddSchema("plain", m.arena.New<Object>()));
  // A plain SchemaExpr in ResultSchemas is rejected as soon as the walk reaches it.
  EXPECT_THROW(m.root.WalkSets([](const ExpressionSet&) {}), Fault);
}

TEST(RootTest, LookupsMatchExactNamesAndReturnTheFirst) {
  Model m;
  SchemaExpr* first = m.AddSchema("User", m.arena.New<Object>());
  m.AddSchema("User", m.arena.New<Object>());
  EXPECT_EQ(m.root.Schema("User"), first);
  EXPECT_EQ(m.root.Schema("user"), nullptr);
  // Renames and appends after a lookup are seen.
  first->Rename("Account");
  EXPECT_EQ(m.root.Schema("Account"), first);
  EXPECT_EQ(m.root.Schema("User"), m.root.Schemas[1]);
  SchemaExpr* late = m.AddSchema("late", m.arena.New<Object>());
  EXPECT_EQ(m.root.Schema("late"), late);

  ServiceExpr* a = m.AddService("dup", {});
  m.AddService("dup", {});
  EXPECT_EQ(m.root.Service("dup"), a);
  EXPECT_EQ(m.root.Service("Dup"), nullptr);
}

TEST(RootTest, ErrorsResolveFromMethodToServiceToRoot) {
  Model m;
  ServiceExpr* s = m.AddService("user", {"create"});
  auto* root_error = m.arena.New<ErrorExpr>(m.arena.New<AttributeExpr>(String()), "not_found");
  auto* service_error = m.arena.New<ErrorExpr>(m.arena.New<AttributeExpr>(String()), "conflict");
  m.root.Errors.push_back(root_error);
  s->Errors.push_back(service_error);
  MethodExpr* create = s->Method("create");
  EXPECT_EQ(create->Error("not_found"), root_error);
  EXPECT_EQ(create->Error("conflict"), service_error);
  EXPECT_EQ(create->Error("other"), nullptr);
}

TEST(RootTest, ExpressionNames) {
  Model m;
  MethodExpr* create = m.AddService("user", {"create"})->Methods[0];
  MethodExpr lone(&m.arena);
  ServiceExpr unnamed(&m.root);
  ProjectExpr project;
  project.Finalize();
  EXPECT_EQ(create->ExprName(), "service \"user\" method \"create\"");
  EXPECT_EQ(lone.ExprName(), "unnamed method");
  EXPECT_EQ(unnamed.ExprName(), "unnamed service");
  EXPECT_EQ(project.ExprName(), "Project project");
  EXPECT_EQ(m.root.ExprName(), "core-root");
  lone.Name = "say \"hi\"\n";
  // Quote escapes the inner quotes and the newline inside the name.
  EXPECT_EQ(lone.ExprName(), "method \"say \\\"hi\\\"\\n\"");
}

}  // namespace
}  // namespace vantor::dsl::expr
