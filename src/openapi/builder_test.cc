/*
 * Tests the OpenAPI 2.0 builder end to end. Each test builds a small model with the HTTPModel
 * helpers, lets Document run the model passes and NewV2 with a fresh registry, then compares the
 * YAML text or JSON fragments. Together they cover parameter typing, refused types, generation
 * switches, extensions, tags, definition names, operation IDs and request bodies.
 */
#include "openapi/builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/error.h"
#include "dsl/expr/http_testing.h"
#include "openapi/yaml.h"

namespace vantor::openapi {
namespace {

using dsl::expr::AttributeExpr;
using dsl::expr::HTTPEndpointExpr;
using dsl::expr::RouteExpr;
using dsl::expr::testing::HTTPModel;
namespace expr = dsl::expr;

// Adds a route with any verb directly to an endpoint. The first test uses it for a TRACE route,
// which the document cannot hold.
RouteExpr* AddRoute(HTTPModel& m, HTTPEndpointExpr* e, const std::string& verb,
                    const std::string& path) {
  auto* r = m.arena.New<RouteExpr>();
  r->Method = verb;
  r->Path = path;
  r->Endpoint = e;
  e->Routes.push_back(r);
  return r;
}

// Runs the model passes and builds the document with a fresh registry.
Json Document(HTTPModel& m) {
  // The passes must run before NewV2, since the document is built from the finalized model.
  m.Run();
  Definitions defs;
  std::optional<V2> doc = NewV2(&m.root, defs);
  EXPECT_TRUE(doc.has_value());
  return doc ? ToJson(*doc) : Json();
}

// Two routes of one endpoint give user#show and user#show#1, while the TRACE route leaves an empty
// path entry. Each status gets its own body definition, and the 404 uses its own description
// instead of the status text.
TEST(OpenAPIDocumentTest, SmallServiceAsAWholeDocument) {
  HTTPModel m;
  auto* show =
      m.Method("user", "show", m.ObjAtt({{"id", expr::Int32()}, {"verbose", expr::Boolean()}}),
               m.ObjAtt({{"name", expr::String()}}, {"name"}));
  show->Description = "Show a user";
  m.HTTPService("user", {"/users"});
  HTTPEndpointExpr* e = m.Endpoint(show, {"/{id}", "/by-name/{id}"});
  e->Params = m.Mapped({{"verbose", expr::Boolean()}});
  AddRoute(m, e, "TRACE", "/{id}/trace");
  m.Response(e, 200);
  m.Response(e, 404)->Description = "no such user";

  // Declared parameters come first, then the route wildcards the model adds.
  EXPECT_EQ(ToYAML(Document(m)), R"(swagger: "2.0"
info:
  title: ""
  version: ""
consumes:
  - application/json
  - application/xml
produces:
  - application/json
  - application/xml
paths:
  /users/by-name/{id}:
    get:
      tags:
        - user
      summary: Show a user
      description: Show a user
      operationId: user#show#1
      parameters:
        - name: verbose
          in: query
          required: false
          type: boolean
        - name: id
          in: path
          required: true
          type: integer
          format: int32
      responses:
        "200":
          description: OK response.
          schema:
            $ref: "#/definitions/UserShowOKResponseBody"
        "404":
          description: no such user
          schema:
            $ref: "#/definitions/UserShowNotFoundResponseBody"
      schemes:
        - http
  /users/{id}:
    get:
      tags:
        - user
      summary: Show a user
      description: Show a user
      operationId: user#show
      parameters:
        - name: verbose
          in: query
          required: false
          type: boolean
        - name: id
          in: path
          required: true
          type: integer
          format: int32
      responses:
        "200":
          description: OK response.
          schema:
            $ref: "#/definitions/UserShowOKResponseBody"
        "404":
          description: no such user
          schema:
            $ref: "#/definitions/UserShowNotFoundResponseBody"
      schemes:
        - http
  /users/{id}/trace: {}
definitions:
  UserShowNotFoundResponseBody:
    title: "Mediatype identifier: UserShowNotFoundResponseBody"
    type: object
    properties:
      name:
        type: string
    required:
      - name
  UserShowOKResponseBody:
    title: "Mediatype identifier: UserShowOKResponseBody"
    type: object
    properties:
      name:
        type: string
    required:
      - name
)");
}

// The parameters of a GET endpoint whose query parameter "q" has the given attribute.
Json QueryParam(const std::function<void(HTTPModel&, AttributeExpr*)>& shape) {
  // The parameter q starts as a String, and `shape` then changes its type, validation, description
  // or default.
  HTTPModel m;
  AttributeExpr* q = m.Att(expr::String());
  shape(m, q);
  auto* payload = m.Att(m.arena.New<expr::Object>());
  static_cast<expr::Object*>(payload->Type)->Set("q", q);
  auto* method = m.Method("s", "m", payload);
  m.HTTPService("s", {"/s"});
  HTTPEndpointExpr* e = m.Endpoint(method, {""});
  e->Params = m.Mapped({{"q", expr::String()}});
  Json doc = Document(m);
  // The endpoint's path is "", so the operation sits at the service path "/s".
  Json p = doc["paths"]["/s"]["get"]["parameters"][0];
  // Name, place and required flag are dropped so each case compares only typing and validation.
  p.erase("name");
  p.erase("in");
  p.erase("required");
  return p;
}

TEST(OpenAPIDocumentTest, ParameterTypesAndValidations) {
  struct Case {
    const char* name;
    std::function<void(HTTPModel&, AttributeExpr*)> shape;
    const char* want;
  } cases[] = {
      {"int32 keeps its format", [](HTTPModel&, AttributeExpr* a) { a->Type = expr::Int32(); },
       R"({"type":"integer","format":"int32"})"},
      {"a validation without format removes it",
       [](HTTPModel&, AttributeExpr* a) {
         // The validation's empty format replaces int32, so the expected JSON has no format. The
         // minimum is written as the number 1.0.
         a->Type = expr::Int32();
         a->Validation.emplace().Minimum = 1;
       },
       R"({"type":"integer","minimum":1.0})"},
      {"int has no format", [](HTTPModel&, AttributeExpr* a) { a->Type = expr::Int(); },
       R"({"type":"integer"})"},
      {"uint64 has no format", [](HTTPModel&, AttributeExpr* a) { a->Type = expr::UInt64(); },
       R"({"type":"integer"})"},
      {"float32", [](HTTPModel&, AttributeExpr* a) { a->Type = expr::Float32(); },
       R"({"type":"number","format":"float"})"},
      {"datetime is a date-time string",
       [](HTTPModel&, AttributeExpr* a) { a->Type = expr::DateTime(); },
       R"({"type":"string","format":"date-time"})"},
      {"bytes", [](HTTPModel&, AttributeExpr* a) { a->Type = expr::Bytes(); },
       R"({"type":"string","format":"byte"})"},
      {"any is a string", [](HTTPModel&, AttributeExpr* a) { a->Type = expr::Any(); },
       R"({"type":"string"})"},
      {"array in the query repeats the key",
       [](HTTPModel& m, AttributeExpr* a) {
         // A query array repeats the key ("multi"), and its MinLength becomes minItems.
         a->Type = m.arena.New<expr::Array>(m.Att(expr::Int64()));
         a->Validation.emplace().MinLength = 1;
       },
       R"({"type":"array","items":{"type":"integer","format":"int64"},"collectionFormat":"multi","minItems":1})"},
      {"string lengths, pattern and enum",
       [](HTTPModel&, AttributeExpr* a) {
         auto& v = a->Validation.emplace();
         v.MinLength = 2;
         v.MaxLength = 5;
         v.Pattern = "^[a-z]+$";
         // The allowed values become the enum, and Format overrides the plain string type's empty
         // format.
         v.Values = expr::ValueList{"ab", "cd"};
         v.Format = "hostname";
       },
       R"({"type":"string","format":"hostname","maxLength":5,"minLength":2,"pattern":"^[a-z]+$","enum":["ab","cd"]})"},
      {"description and default",
       [](HTTPModel&, AttributeExpr* a) {
         a->Description = "the query";
         a->DefaultValue = "all";
       },
       R"({"description":"the query","type":"string","default":"all"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QueryParam(c.shape).dump(), c.want);
  }
}

// An array in the path cannot repeat its key, so it is comma-separated.
TEST(OpenAPIDocumentTest, PathArraysAreCommaSeparated) {
  HTTPModel m;
  auto* method =
      m.Method("s", "m", m.ObjAtt({{"ids", m.arena.New<expr::Array>(m.Att(expr::String()))}}));
  m.HTTPService("s", {"/s"});
  m.Endpoint(method, {"/{ids}"});
  Json p = Document(m)["paths"]["/s/{ids}"]["get"]["parameters"][0];
  EXPECT_EQ(p["in"], "path");
  EXPECT_EQ(p["collectionFormat"], "csv");
}

TEST(OpenAPIDocumentTest, ParametersOpenAPICannotTypeAreRefused) {
  // The type starts as a map and is replaced for the object and schema cases. Each case must throw
  // an Error whose message names the endpoint, the parameter and the type.
  for (const char* kind : {"object", "map", "schema"}) {
    SCOPED_TRACE(kind);
    HTTPModel m;
    expr::DataType* type = m.arena.New<expr::Map>(m.Att(expr::String()), m.Att(expr::String()));
    if (std::string(kind) == "object") type = m.ObjAtt({{"a", expr::String()}})->Type;
    if (std::string(kind) == "schema") type = m.Schema("filter", m.ObjAtt({{"a", expr::String()}}));
    auto* method = m.Method("s", "find", m.ObjAtt({{"filter", type}}));
    m.HTTPService("s", {"/s"});
    HTTPEndpointExpr* e = m.Endpoint(method, {""});
    e->Params = m.Mapped({{"filter", expr::String()}});
    try {
      Document(m);
      ADD_FAILURE() << "no error";
    } catch (const Error& err) {
      EXPECT_THAT(err.what(),
                  ::testing::StartsWith("HTTP服务 s 的端点 find 的 query 参数 filter 的类型 " +
                                        type->Name() + " 不能写进OpenAPI 2.0文档"));
    }
  }
}

TEST(OpenAPIDocumentTest, GenerationSwitchesExtensionsAndTags) {
  HTTPModel m;
  auto* a = m.Method("a", "get");
  auto* b = m.Method("b", "get");
  auto* hidden = m.Method("a", "hidden");
  m.HTTPService("a", {"/a"});
  m.HTTPService("b", {"/b"});
  HTTPEndpointExpr* ea = m.Endpoint(a, {""});
  m.Endpoint(b, {""});
  m.Endpoint(hidden, {"/hidden"});
  // Service b and the hidden endpoint turn generation off, so only /a is expected.
  m.root.Service("b")->Meta.entries["swagger:generate"] = {"false"};
  hidden->Meta.entries["swagger:generate"] = {"false"};
  a->Meta.entries["swagger:extension:x-rate"] = {R"({"per": "minute", "limit": 10})"};
  a->Meta.entries["swagger:extension:x-note"] = {"not json"};
  // y-ignored lacks the "x-" prefix and x-a:b has a further colon, so neither appears in the
  // operation.
  a->Meta.entries["swagger:extension:y-ignored"] = {"1"};
  a->Meta.entries["swagger:extension:x-a:b"] = {"1"};
  ea->Meta.entries["swagger:tag:users"] = {""};
  ea->Meta.entries["swagger:tag:users:desc"] = {"User operations"};
  ea->Meta.entries["swagger:tag:users:url"] = {"https://example.com/users"};
  m.root.API->Meta.entries["swagger:tag:all"] = {""};
  m.root.API->Meta.entries["swagger:extension:x-logo"] = {"\"logo.png\""};

  Json doc = Document(m);
  EXPECT_EQ(doc["paths"].size(), 1u) << doc["paths"].dump();
  Json op = doc["paths"]["/a"]["get"];
  // The endpoint's own tag replaces the service-name fallback. The API tag "all" shows up only in
  // the document's tag list.
  EXPECT_EQ(op["tags"].dump(), R"(["users"])");
  // With extensions the operation is a sorted map, and so is everything in it.
  std::vector<std::string> keys;
  for (const auto& [k, v] : op.items()) keys.push_back(k);
  EXPECT_THAT(keys, ::testing::ElementsAre("operationId", "responses", "schemes", "tags", "x-note",
                                           "x-rate"));
  // The decoded JSON object is written with sorted keys.
  EXPECT_EQ(op["x-rate"].dump(), R"({"limit":10,"per":"minute"})");
  EXPECT_EQ(op["x-note"], "not json");
  EXPECT_EQ(doc["info"]["x-logo"], "logo.png");
  EXPECT_EQ(doc["tags"].dump(), R"([{"name":"all"}])");
}

// Both services name their method "list". The service prefix keeps their response bodies apart,
// and the 204 status text supplies the description.
TEST(OpenAPIDocumentTest, ResponseBodiesOfTwoServicesGetTheirOwnDefinitions) {
  HTTPModel m;
  for (const char* service : {"order", "user"}) {
    auto* list = m.Method(service, "list", nullptr, m.ObjAtt({{"total", expr::Int()}}));
    m.HTTPService(service, {std::string("/") + service});
    m.Endpoint(list, {""});
  }
  Json doc = Document(m);
  EXPECT_EQ(doc["paths"]["/order"]["get"]["responses"]["204"]["schema"]["$ref"],
            "#/definitions/OrderListResponseBody");
  EXPECT_EQ(doc["paths"]["/user"]["get"]["responses"]["204"]["schema"]["$ref"],
            "#/definitions/UserListResponseBody");
  EXPECT_EQ(doc["paths"]["/user"]["get"]["responses"]["204"]["description"],
            "No Content response.");
}

// The two IDs come from two base paths over one route, so the suffix "#2" comes from
// UniqueOperationID, not from a route index.
TEST(OpenAPIDocumentTest, OperationIDsStayUniqueAcrossBasePaths) {
  HTTPModel m;
  auto* show = m.Method("user", "show");
  m.HTTPService("user", {"/users", "/people"});
  m.Endpoint(show, {"/{id}"});
  Json paths = Document(m)["paths"];
  EXPECT_EQ(paths["/users/{id}"]["get"]["operationId"], "user#show");
  EXPECT_EQ(paths["/people/{id}"]["get"]["operationId"], "user#show#2");
}

TEST(OpenAPIDocumentTest, RequestBodies) {
  HTTPModel m;
  auto* create =
      m.Method("user", "create", m.ObjAtt({{"id", expr::Int()}, {"name", expr::String()}}));
  auto* upload =
      m.Method("user", "upload", m.ObjAtt({{"file", expr::Bytes()}, {"note", expr::String()}}));
  auto* remove = m.Method("user", "remove", m.ObjAtt({{"id", expr::Int()}}));
  m.HTTPService("user", {"/users"});
  m.Endpoint(create, {"/{id}"}, "POST");
  m.Endpoint(upload, {"/upload"}, "POST")->MultipartRequest = true;
  m.Endpoint(remove, {"/{id}"}, "DELETE");
  // Making "file" required on the payload shows up as a required form field.
  upload->Payload->Validation.emplace().AddRequired({"file"});
  Json paths = Document(m)["paths"];

  // Parameter 0 is the path id, and the body comes after it.
  Json body = paths["/users/{id}"]["post"]["parameters"][1];
  EXPECT_EQ(
      body.dump(),
      R"({"name":"CreateRequestBody","in":"body","required":true,"schema":{"$ref":"#/definitions/UserCreateRequestBody"}})");
  // A multipart body is written field by field as form parameters.
  Json form = paths["/users/upload"]["post"];
  EXPECT_EQ(form["consumes"].dump(), R"(["multipart/form-data"])");
  EXPECT_EQ(form["parameters"].dump(),
            R"([{"name":"file","in":"formData","required":true,"type":"string","format":"byte"},)"
            R"({"name":"note","in":"formData","required":false,"type":"string"}])");
  // Every member is a parameter: no body.
  EXPECT_EQ(paths["/users/{id}"]["delete"]["parameters"].size(), 1u);
}

}  // namespace
}  // namespace vantor::openapi
