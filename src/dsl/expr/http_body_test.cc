/*
 * Tests the derived HTTP bodies and their type names through testing::HTTPModel. Each test
 * declares schemas, methods, HTTP services, endpoints and responses on the model, calls m.Run,
 * then checks the bodies, parameters, headers and errors the endpoints end with. Recurring checks
 * are that copies get suffixes while the declared schemas and the empty schema keep their names.
 * Others check that members sent as headers, parameters or credentials leave the bodies.
 */
#include "dsl/expr/http_body.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dsl/expr/http.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/http_testing.h"
#include "dsl/expr/testing.h"

namespace vantor::dsl::expr {
namespace {

using ::testing::ElementsAre;
using testing::Names;

// The type name of an attribute, or "" when the attribute or its type is null.
std::string TypeName(const AttributeExpr* a) { return a && a->Type ? a->Type->Name() : ""; }

TEST(HTTPBodyTest, ConcatNamesTypes) {
  // Style follows the first part: snake with a lower-case start lower-cases the rest, snake
  // otherwise title-cases them, and anything else is title-cased and joined. Separators such as
  // space, "-" and "." start new words but are kept.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"create", "Request", "Body"}, "CreateRequestBody"},
      {{"createUser_not_found", "Response", "Body"}, "createUser_not_found_response_body"},
      {{"Create_user", "Response", "Body"}, "Create_user_Response_Body"},
      {{"Create_user", "not found"}, "Create_user_Not Found"},
      {{"showNot Found", "Response", "Body"}, "ShowNot FoundResponseBody"},
      {{"show-it.now", "x"}, "Show-It.NowX"},
      {{"show_it"}, "show_it"},
  };
  for (const auto& [names, want] : cases) EXPECT_EQ(Concat(names), want);
  EXPECT_EQ(StatusText(404), "Not Found");
  EXPECT_EQ(StatusText(299), "");
}

// A method whose payload has a path parameter, a header and a body member.
TEST(HTTPBodyTest, RequestBodyLeavesOutParamsHeadersAndCredentials) {
  testing::HTTPModel m;
  // id is also the route wildcard, token becomes the X-Token header, and user and pass are
  // credentials by their meta, so only name should stay in the body.
  AttributeExpr* payload = m.ObjAtt({{"id", Int64()},
                                     {"token", String()},
                                     {"name", String()},
                                     {"user", String()},
                                     {"pass", String()}},
                                    {"id", "name"});
  AsObject(payload->Type)->Attribute("user")->Meta.emplace().entries["security:username"] = {};
  AsObject(payload->Type)->Attribute("pass")->Meta.emplace().entries["security:password"] = {};
  MethodExpr* create = m.Method("user", "create", payload);
  m.HTTPService("user", {"/users"});
  HTTPEndpointExpr* e = m.Endpoint(create, {"/{id}"}, "POST");
  e->Headers = m.Mapped({{"token:X-Token", String()}});

  MethodExpr* show = m.Method("user", "show", m.ObjAtt({{"id", Int64()}}, {"id"}));
  HTTPEndpointExpr* all_params = m.Endpoint(show, {"/{id}"});
  m.Run();

  auto* schema = dynamic_cast<SchemaExpr*>(e->Body->Type);
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(schema->Name(), "CreateRequestBody");
  // The body keeps name only, and its required list loses id along with it.
  EXPECT_THAT(Names(AsObject(schema)), ElementsAre("name"));
  EXPECT_THAT(e->Body->Validation->Required, ElementsAre("name"));
  // The payload itself keeps every member; the removals hit the mapped attribute made from it.
  EXPECT_THAT(Names(AsObject(payload->Type)), ElementsAre("id", "token", "name", "user", "pass"));

  // The wildcard was added as a string, then typed and required from the payload.
  EXPECT_EQ(e->Params->Inner()->Find("id")->Type, Int64());
  EXPECT_TRUE(e->Params->Inner()->IsRequired("id"));
  // The "token:X-Token" form maps member token to the header X-Token.
  EXPECT_EQ(e->Headers->ElemName("token"), "X-Token");
  EXPECT_EQ(e->Headers->Inner()->Find("token")->Type, String());
  // Not required, because the payload's required list names only id and name.
  EXPECT_FALSE(e->Headers->Inner()->IsRequired("token"));

  // show's only member is its path parameter, so nothing is left for the body. With a payload and
  // no declared response, one default response of status 200 is added.
  EXPECT_EQ(all_params->Body->Type, Empty());
  ASSERT_EQ(all_params->Responses.size(), 1u);
  EXPECT_EQ(all_params->Responses[0]->StatusCode, 200);
}

TEST(HTTPBodyTest, WildcardWithoutPayloadMemberStaysAString) {
  testing::HTTPModel m;
  m.HTTPService("user", {"/users"});
  // No payload, so slug has no member to take a type from.
  HTTPEndpointExpr* e = m.Endpoint(m.Method("user", "ping"), {"/{slug}"});
  m.Run();
  EXPECT_EQ(e->Params->Inner()->Find("slug")->Type, String());
  EXPECT_EQ(e->Body->Type, Empty());
  ASSERT_EQ(e->Responses.size(), 1u);
  EXPECT_EQ(e->Responses[0]->StatusCode, 204);  // no payload
  EXPECT_EQ(e->Responses[0]->Body->Type, Empty());
  EXPECT_EQ(Empty()->Name(), "Empty");
  // No media types were declared, so finalizing the API filled in JSON and XML.
  EXPECT_THAT(m.http->Consumes, ElementsAre("application/json", "application/xml"));
  EXPECT_THAT(m.http->Produces, ElementsAre("application/json", "application/xml"));
}

TEST(HTTPBodyTest, DeclaredBodies) {
  testing::HTTPModel m;
  SchemaExpr* geo = m.Schema("geo", m.ObjAtt({{"lat", Float64()}}));
  SchemaExpr* address = m.Schema("address", m.ObjAtt({{"street", String()}, {"geo", geo}}));
  m.HTTPService("user", {"/users"});
  MethodExpr* list = m.Method("user", "list", m.ObjAtt({{"page", Int()}}));
  HTTPEndpointExpr* empty = m.Endpoint(list, {""});
  AttributeExpr* declared_empty = m.Att(Empty());
  // A declared body of the empty schema.
  empty->Body = declared_empty;
  MethodExpr* move = m.Method("user", "move", m.ObjAtt({{"to", address}}));
  HTTPEndpointExpr* moved = m.Endpoint(move, {"/move"}, "POST");
  // A declared object body reaching address, which in turn reaches geo.
  AttributeExpr* declared = m.ObjAtt({{"to", address}, {"note", String()}});
  moved->Body = declared;
  m.Run();

  EXPECT_EQ(empty->Body, declared_empty);  // the very same attribute of the very same schema
  EXPECT_EQ(empty->Body->Type, Empty());
  EXPECT_EQ(Empty()->Name(), "Empty");

  // The declared body is copied rather than used. The copy's nested schemas are suffixed two
  // levels down while the originals keep their names.
  EXPECT_NE(moved->Body, declared);
  AttributeExpr* to = moved->Body->Find("to");
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(TypeName(to), "addressRequestBody");
  EXPECT_EQ(TypeName(to->Find("geo")), "geoRequestBody");
  EXPECT_EQ(address->Name(), "address");
  EXPECT_EQ(geo->Name(), "geo");
}

TEST(HTTPBodyTest, DerivedBodiesRenameCopiesOnly) {
  testing::HTTPModel m;
  SchemaExpr* geo = m.Schema("geo", m.ObjAtt({{"lat", Float64()}}));
  SchemaExpr* address = m.Schema("address", m.ObjAtt({{"street", String()}, {"geo", geo}}));
  SchemaExpr* item = m.Schema("item", m.ObjAtt({{"sku", String()}}));
  m.HTTPService("user", {"/users"});
  // An object payload and an array-of-item result, with no declared bodies.
  MethodExpr* create = m.Method("user", "create", m.ObjAtt({{"address", address}}),
                                m.Att(m.arena.New<Array>(m.Att(item))));
  HTTPEndpointExpr* e = m.Endpoint(create, {""}, "POST");
  m.Run();

  auto* body = dynamic_cast<SchemaExpr*>(e->Body->Type);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Name(), "CreateRequestBody");
  AttributeExpr* copied = body->Attribute()->Find("address");
  EXPECT_EQ(TypeName(copied), "addressRequestBody");
  EXPECT_EQ(TypeName(copied->Find("geo")), "geoRequestBody");
  // The copy is a distinct schema, and the declared address is untouched.
  EXPECT_NE(copied->Type, address);

  // An array result without headers: a copy whose element schema is suffixed "Response".
  AttributeExpr* result = e->Responses[0]->Body;
  Array* array = AsArray(result->Type);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(TypeName(array->ElemType), "itemResponse");
  EXPECT_NE(array->ElemType->Type, item);
  EXPECT_EQ(item->Name(), "item");
  EXPECT_EQ(address->Name(), "address");
  EXPECT_EQ(geo->Name(), "geo");
}

TEST(HTTPBodyTest, ResponseBodyNamesUseReasonPhrases) {
  struct Case {
    std::vector<int> codes;
    std::vector<std::string> names;
  };
  // Two responses add reason phrases, and "ShowNot Found" keeps its space. A lone response adds
  // none, and the unknown 299 adds nothing, leaving ShowResponseBody.
  const Case cases[] = {
      {{200, 404}, {"ShowOKResponseBody", "ShowNot FoundResponseBody"}},
      {{201}, {"ShowResponseBody"}},
      {{200, 299}, {"ShowOKResponseBody", "ShowResponseBody"}},
  };
  for (const Case& c : cases) {
    testing::HTTPModel m;
    m.HTTPService("user", {"/users"});
    MethodExpr* show = m.Method("user", "show", m.ObjAtt({{"id", Int()}}),
                                m.ObjAtt({{"id", Int()}, {"name", String()}}, {"name"}));
    HTTPEndpointExpr* e = m.Endpoint(show, {"/{id}"});
    for (int code : c.codes) m.Response(e, code);
    m.Run();
    std::vector<std::string> names;
    for (HTTPResponseExpr* r : e->Responses) names.push_back(TypeName(r->Body));
    EXPECT_THAT(names, ::testing::ElementsAreArray(c.names));
    // The body keeps the required name of the result.
    EXPECT_THAT(e->Responses[0]->Body->Validation->Required, ElementsAre("name"));
  }
}

TEST(HTTPBodyTest, ResponseHeadersLeaveTheBody) {
  testing::HTTPModel m;
  m.HTTPService("user", {"/users"});
  MethodExpr* show = m.Method("user", "show", m.ObjAtt({}),
                              m.ObjAtt({{"etag", String()}, {"name", String()}}, {"etag"}));
  HTTPEndpointExpr* e = m.Endpoint(show, {""});
  HTTPResponseExpr* r = m.Response(e, 200);
  r->Headers = m.Mapped({{"etag:ETag", String()}});
  MethodExpr* count = m.Method("user", "count", m.ObjAtt({}), m.Att(Int()));
  HTTPEndpointExpr* counted = m.Endpoint(count, {"/count"});
  m.Response(counted, 200)->Headers = m.Mapped({{"total", Int()}});
  m.Run();

  // etag left the body for the header, which keeps the result's required flag.
  EXPECT_THAT(Names(AsObject(r->Body->Type)), ElementsAre("name"));
  EXPECT_TRUE(r->Headers->Inner()->IsRequired("etag"));
  // Running the model sets the response's parent to its endpoint.
  EXPECT_EQ(r->Parent, e);
  // A primitive result with response headers sends no body; the headers take its type.
  EXPECT_EQ(counted->Responses[0]->Body->Type, Empty());
  EXPECT_EQ(counted->Responses[0]->Headers->Inner()->Find("total")->Type, Int());
}

TEST(HTTPBodyTest, InheritsParentPathParamsAndHeaders) {
  testing::HTTPModel m;
  // API-level headers tenant and trace; the user service then redeclares trace as an Int.
  m.http->Headers = m.Mapped({{"tenant", String()}, {"trace", String()}});
  m.HTTPService("user", {"/users"})->Headers = m.Mapped({{"trace", Int()}});
  MethodExpr* show_user = m.Method("user", "show", m.ObjAtt({{"user_id", Int64()}}, {"user_id"}));
  HTTPEndpointExpr* show = m.Endpoint(show_user, {"/{user_id}"});
  show->Headers = m.Mapped({{"lang", String()}});
  HTTPServiceExpr* orders = m.HTTPService("order", {"/orders"});
  // orders hangs under user, and its paths start from the user service's canonical endpoint, show.
  orders->ParentName = "user";
  MethodExpr* list = m.Method("order", "list", m.Att(Empty()));
  HTTPEndpointExpr* e = m.Endpoint(list, {""});
  m.Run();

  // API, service, then endpoint members, in that order, for both endpoints. The child endpoint
  // also gets lang from the parent's canonical endpoint.
  EXPECT_THAT(Names(e->Headers->Members()), ElementsAre("tenant", "trace", "lang"));
  EXPECT_THAT(Names(show->Headers->Members()), ElementsAre("tenant", "trace", "lang"));
  // The service level replaced the API level's trace in place; the payload has no trace.
  EXPECT_EQ(show->Headers->Inner()->Find("trace")->Type, Int());
  // user_id comes from the parent route's wildcard and is typed Int64 like the parent's payload
  // member.
  EXPECT_THAT(Names(e->Params->Members()), ElementsAre("user_id"));
  EXPECT_EQ(e->Params->Inner()->Find("user_id")->Type, Int64());
  // Required names come from this endpoint's payload, which took the member but not the flag.
  EXPECT_FALSE(e->Params->Inner()->IsRequired("user_id"));
  EXPECT_TRUE(show->Params->Inner()->IsRequired("user_id"));
  // The empty payload became an object holding the parent's member.
  EXPECT_NE(list->Payload->Type, Empty());
  EXPECT_THAT(Names(AsObject(list->Payload->Type)), ElementsAre("user_id"));
  // The parent's canonical route /users/{user_id} prefixes the service path /orders.
  EXPECT_THAT(e->Routes[0]->FullPaths(), ElementsAre("/users/{user_id}/orders"));
}

TEST(HTTPBodyTest, ResponseFinalizeMarksDeclaredBodyMembers) {
  testing::HTTPModel m;
  m.HTTPService("user", {"/users"});
  HTTPEndpointExpr* e = m.Endpoint(m.Method("user", "show"), {""});
  struct Case {
    AttributeExpr* attribute;
    std::vector<std::string> required;
  };
  // An object result requiring name and carrying meta.
  AttributeExpr* result = m.ObjAtt({{"id", Int()}, {"name", String()}}, {"name"});
  result->Meta.emplace().entries["k"] = {"v"};
  const Case cases[] = {
      {result, {"name"}},
      {m.Att(String()), {"id", "name"}},  // a non-object result requires every member
      {m.Att(Empty()), {}},
  };
  for (const Case& c : cases) {
    // A fresh response per case. Body is set after Prepare, and Finalize then marks its members as
    // required from the case's attribute.
    HTTPResponseExpr* r = m.Response(e, 200);
    r->Prepare();
    r->Body = m.ObjAtt({{"id", Int()}, {"name:Name", String()}});
    r->Tag = {"a", "b"};
    r->Finalize(e, c.attribute);
    EXPECT_THAT(r->Body->Validation ? r->Body->Validation->Required : std::vector<std::string>{},
                ::testing::ElementsAreArray(c.required));
    // The body gets meta only when the attribute has some.
    EXPECT_EQ(r->Body->Meta.has_value(), c.attribute->Meta.has_value());
    // Dup copies body and headers, keeps the parent and clears the tag.
    HTTPResponseExpr* copy = r->Dup();
    EXPECT_NE(copy->Body, r->Body);
    EXPECT_NE(copy->Headers, r->Headers);
    EXPECT_EQ(copy->Parent, e);
    EXPECT_EQ(copy->Tag.first, "");
  }
}

TEST(HTTPBodyTest, ErrorResponses) {
  testing::HTTPModel m;
  // Three root errors: a declared schema, a primitive, and a result schema with its own media
  // type.
  SchemaExpr* problem = m.Schema("problem", m.ObjAtt({{"message", String()}}, {"message"}));
  auto* not_found = m.arena.New<ErrorExpr>(m.Att(problem), "not_found");
  auto* conflict = m.arena.New<ErrorExpr>(m.Att(String()), "conflict");
  SchemaExpr* gone_schema = m.Schema("gone", m.ObjAtt({{"at", DateTime()}}));
  auto* gone_result = m.arena.New<ResultSchemaExpr>(&m.arena, gone_schema, "application/vnd.gone");
  auto* gone = m.arena.New<ErrorExpr>(m.Att(gone_result), "gone");
  m.root.Errors = {not_found, conflict, gone};
  HTTPServiceExpr* users = m.HTTPService("user", {"/users"});
  MethodExpr* show = m.Method("user", "show", m.ObjAtt({{"id", Int()}}));
  // The method lists only conflict and gone, yet the endpoint also gets not_found from the
  // service's HTTP errors.
  show->Errors = {conflict, gone};
  HTTPEndpointExpr* e = m.Endpoint(show, {"/{id}"});

  auto* service_response = m.arena.New<HTTPResponseExpr>(&m.arena);
  service_response->StatusCode = 404;
  service_response->Parent = users;
  // not_found is declared on the service; conflict and gone are declared on the API.
  users->HTTPErrors.push_back(m.arena.New<HTTPErrorExpr>("not_found", service_response));
  auto* api_response = m.arena.New<HTTPResponseExpr>(&m.arena);
  api_response->StatusCode = 409;
  api_response->Parent = &m.root;
  m.http->Errors.push_back(m.arena.New<HTTPErrorExpr>("conflict", api_response));
  auto* gone_response = m.arena.New<HTTPResponseExpr>(&m.arena);
  gone_response->StatusCode = 410;
  gone_response->Parent = &m.root;
  m.http->Errors.push_back(m.arena.New<HTTPErrorExpr>("gone", gone_response));
  m.Run();

  // Three errors, with the service's one first.
  ASSERT_EQ(e->HTTPErrors.size(), 3u);
  HTTPErrorExpr* first = e->HTTPErrors[0];
  EXPECT_EQ(first->ExprName(), "HTTP error not_found");
  EXPECT_EQ(first->Error, not_found);
  EXPECT_NE(first->Response, service_response);  // a copy per endpoint
  EXPECT_EQ(first->Response->Parent, e);
  // The snake-case error name gives a snake-case body name. The declared problem schema keeps its
  // name, and the service's response keeps its null body.
  EXPECT_EQ(TypeName(first->Response->Body), "show_not_found_response_body");
  EXPECT_EQ(problem->Name(), "problem");
  EXPECT_EQ(service_response->Body, nullptr);

  HTTPErrorExpr* second = e->HTTPErrors[1];
  EXPECT_EQ(second->Error, conflict);
  EXPECT_EQ(second->Response->StatusCode, 409);
  EXPECT_EQ(TypeName(second->Response->Body), "string");  // a primitive is copied, not named

  // A result schema answers with its media type, under a renamed copy.
  HTTPResponseExpr* third = e->HTTPErrors[2]->Response;
  EXPECT_EQ(third->ContentType, "application/vnd.gone");
  EXPECT_EQ(TypeName(third->Body), "show_gone_response_body");
  EXPECT_EQ(gone_schema->Name(), "gone");
  // The original API-level response stays without a content type.
  EXPECT_TRUE(gone_response->ContentType.empty());
}

}  // namespace
}  // namespace vantor::dsl::expr
