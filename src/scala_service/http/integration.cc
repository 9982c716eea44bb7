/*
 * Turns an HTTP service and its route data into a generated Scala integration test file. LoadFrom
 * fills RouterIntegrationTestData from the service, its schema, its route records and the layout,
 * and builds one TestEndpointData per endpoint through EndpointData. EndpointData picks the test
 * kind from the method name and makes sample query values, a JSON body and path expressions.
 * RouterIntegrationTestFile then copies that data into codegen records keyed by the field names
 * the embedded template reads, adds the fixed imports and hands everything to common::ScalaFile.
 * LoadFrom must run first, because the file function only reads what it filled.
 */
#include "scala_service/http/integration.h"

#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "codegen/template_registry.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"
#include "scala_service/http/model.h"
#include "scala_service/http/route.h"

namespace vantor::scala_service::http {
namespace {

namespace expr = dsl::expr;

// Endpoints are tested in three passes: create, update, get and list in endpoint order, then the
// other methods, then remove, which deletes the entity the others work on. A created entity's id
// is a fresh UUID, so the tests check that the ids they get back are not empty.
constexpr char kRouterIntegrationTestClass[] =
    R"(class {{ .FirstUpperName }}IntegrationTest extends AnyFunSpecLike
  with BeforeAndAfterAll
  with Matchers
  with ScalatestRouteTest
  with {{ .FirstUpperName }}JsonSupport
  with ResponseJsonSupport {
  override def testConfig = ConfigFactory.load("application-test")

  override def beforeAll(): Unit = {
    super.beforeAll()
    import {{ .SlickImport }}
    val prepared: Future[Unit] = slick.db.run(DBIO.seq(sqlu"""
      DROP TABLE IF EXISTS public.journal;
      CREATE TABLE IF NOT EXISTS public.journal (
        ordering BIGSERIAL,
        persistence_id VARCHAR(255) NOT NULL,
        sequence_number BIGINT NOT NULL,
        deleted BOOLEAN DEFAULT FALSE NOT NULL,
        tags VARCHAR(255) DEFAULT NULL,
        message BYTEA NOT NULL,
        PRIMARY KEY(persistence_id, sequence_number)
      );
      CREATE UNIQUE INDEX journal_ordering_idx ON public.journal(ordering);
      DROP TABLE IF EXISTS public.snapshot;
      CREATE TABLE IF NOT EXISTS public.snapshot (
        persistence_id VARCHAR(255) NOT NULL,
        sequence_number BIGINT NOT NULL,
        created BIGINT NOT NULL,
        snapshot BYTEA NOT NULL,
        PRIMARY KEY(persistence_id, sequence_number)
      );
    """))
    scala.concurrent.Await.ready(prepared, 5.seconds).value.get match {
      case Success(_) =>
      case Failure(exception) => fail(exception)
    }
  }

  describe("{{ .FirstUpperName }}路由用例集成测试") {
    implicit val routeTestTimeout: RouteTestTimeout = RouteTestTimeout(3.seconds.dilated)
    implicit val typedSystem: ActorSystem[Nothing] = system.toTyped
    val seedNodes: List[Address] = List(AddressFromURIString("akka://com-orvane-{{ .ProjectName }}-actor-http-routes-{{ .FirstUpperName }}IntegrationTest@127.0.0.1:2551"))
    Cluster(typedSystem).manager ! JoinSeedNodes(seedNodes)
    val {{ .ServiceFirstLowerName }}ShardRegion = {{ .ServiceFirstUpperName }}EntityBehavior.initShardRegion(typedSystem)
    val {{ .ServiceFirstLowerName }}ServiceActor = system.spawn({{ .ServiceFirstUpperName }}ServiceBehavior({{ .ServiceFirstLowerName }}ShardRegion), "{{ .ServiceFirstLowerName }}ServiceActor")
    // val {{ .ServiceFirstLowerName }}RepositoryActor = system.spawn({{ .ServiceFirstUpperName }}RepositoryBehavior(), "{{ .ServiceFirstLowerName }}RepositoryActor")
    // val {{ .ServiceFirstLowerName }}RepositoryUpdateSubscriber = system.spawn({{ .ServiceFirstUpperName }}RepositoryUpdateSubscriber({{ .ServiceFirstLowerName }}RepositoryActor), "{{ .ServiceFirstLowerName }}RepositoryUpdateSubscriber")
    val {{ .FirstLowerName }}Route = new {{ .FirstUpperName }}Route({{ .ServiceFirstLowerName }}ServiceActor).{{ .FirstLowerName }}Route()
    var {{ .ServiceFirstLowerName }}Id = ""

    describe("初始化集成测试准备数据与必要步骤") {}
{{- range .TestEndpointDatas }}
{{- if .IsCreate }}

    describe("{{ str .Description }}") {
      it("发送正确的初始化数据，创建成功") {
        {{ .HttpMethod }}({{ .IdPath }}, HttpEntity(ContentTypes.`application/json`, "{{ str .EntityJson }}")) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          {{ $.ServiceFirstLowerName }}Id = {{ $.IdOfData }}
          response.code shouldEqual 0
          response.msg shouldEqual "ok"
          {{ $.IdOfData }} should not be empty
        }
      }
    }
{{- else if .IsUpdate }}

    describe("{{ str .Description }}") {
      it("提交可选的有效[{{ str .CommandParamsDef }}]数据，更新成功") {
        {{ .HttpMethod }}({{ .IdPath }}, HttpEntity(ContentTypes.`application/json`, "{{ str .EntityJson }}")) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          response.code shouldEqual 0
          response.msg shouldEqual "ok"
          {{ $.IdOfData }} should not be empty
        }
      }
    }
{{- else if .IsGet }}

    describe("{{ str .Description }}") {
      it("提交有效的{{ $.ServiceFirstLowerName }}Id，返回{{ str $.EntityDescription }}") {
        {{ .HttpMethod }}({{ .IdPath }}) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          response.code shouldEqual 0
          response.msg shouldEqual "ok"
          {{ $.IdOfData }} should not be empty
        }
      }
      it("提交不存在的{{ $.ServiceFirstLowerName }}Id，返回错误") {
        {{ .HttpMethod }}({{ .RandomIdPath }}) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[FailResponse]
          response.code shouldEqual 400
        }
      }
    }
{{- else if .IsList }}

    describe("{{ str .Description }}") {
      it("返回全部的{{ str $.EntityDescription }}") {
        {{ .HttpMethod }}({{ if .RequiredQueryMapDef }}Uri({{ .IdPath }}).withQuery(Uri.Query(Map({{ .RequiredQueryMapDef }}))){{ else }}{{ .IdPath }}{{ end }}) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          response.data.count shouldEqual 1
          {{ $.IdOfFirst }} should not be empty
        }
      }
      it("提交可选的条件[{{ str .QueryParamsDef }}]，返回匹配到的{{ str $.EntityDescription }}列表") {
        {{ .HttpMethod }}(Uri({{ .IdPath }}).withQuery(Uri.Query(Map({{ .QueryParamsMapDef }})))) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          response.data.count shouldEqual 1
        }
      }
    }
{{- end }}
{{- end }}
{{- range .TestEndpointDatas }}
{{- if .IsOther }}

    describe("{{ str .Description }}") {
{{- if .IsCommand }}
      it("提交有效的{{ str .CommandParamsDef }}]数据，成功") {
        {{ .HttpMethod }}({{ .IdPath }}, HttpEntity(ContentTypes.`application/json`, "{{ str .EntityJson }}")) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          response.code shouldEqual 0
          response.msg shouldEqual "ok"
          {{ $.IdOfData }} should not be empty
        }
      }
{{- else }}
      it("提交查询条件[{{ str .QueryParamsDef }}]，返回") {
        {{ .HttpMethod }}(Uri({{ .IdPath }}).withQuery(Uri.Query(Map({{ .QueryParamsMapDef }})))) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          response.code shouldEqual 0
          response.msg shouldEqual "ok"
          response.data.count shouldEqual 1
        }
      }
{{- end }}
    }
{{- end }}
{{- end }}
{{- range .TestEndpointDatas }}
{{- if .IsRemove }}

    describe("{{ str .Description }}") {
      it("提交有效的{{ $.ServiceFirstLowerName }}Id，返回被删除的{{ str $.EntityDescription }}") {
        {{ .HttpMethod }}({{ .IdPath }}) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[{{ .FirstUpperName }}SuccessResponse]
          response.code shouldEqual 0
          response.msg shouldEqual "ok"
          {{ $.IdOfData }} should not be empty
        }
      }
      it("提交已删除的{{ $.ServiceFirstLowerName }}Id，返回400错误") {
        {{ .HttpMethod }}({{ .IdPath }}) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[FailResponse]
          response.code shouldEqual 400
        }
      }
      it("提交无效的{{ $.ServiceFirstLowerName }}Id，返回400错误") {
        {{ .HttpMethod }}({{ .RandomIdPath }}) ~> {{ $.FirstLowerName }}Route ~> check {
          status shouldEqual StatusCodes.OK
          val response = responseAs[FailResponse]
          response.code shouldEqual 400
        }
      }
    }
{{- end }}
{{- end }}
  }
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kRouterIntegrationTestClass, "scala/router-integration-test-class",
    "HTTP routes: the integration test of a service's routes against its own cluster");

// `text` as the inside of a JSON string.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Only double quotes and backslashes are escaped, each by a preceding backslash: a"b becomes
    // "a\"b" once the surrounding quotes are added. Control characters pass through unchanged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A JSON value a request body member of the model type `type` accepts.
std::string SampleJson(const std::string& type) {
  // Every integer width, signed or not, gets the same sample 1. Any type not named in these checks
  // falls through to the string sample at the end.
  if (type == "int" || type == "int32" || type == "int64" || type == "uint" || type == "uint32" ||
      type == "uint64") {
    return "1";
  }
  if (type == "float32" || type == "float64") return "1.5";
  if (type == "boolean") return "true";
  // A datetime member is sent as a quoted JSON text value, not as a number.
  if (type == "datetime") return JsonString("2024-01-01 00:00:00");
  // Arrays and bytes both get an empty JSON array, so no element type needs a sample.
  if (type == "array" || type == "bytes") return "[]";
  if (type == "map") return "{}";
  return JsonString("string");
}

// A query string value the Scala type `type` reads; a page starts at 0 and holds 20.
std::string SampleQuery(const std::string& name, const std::string& type) {
  // The paging names are checked before the type, so offset and limit get 0 and 20 whatever their
  // Scala type.
  if (name == "offset") return "0";
  if (name == "limit") return "20";
  if (type == "Int" || type == "Long") return "1";
  if (type == "Double" || type == "Float") return "1.5";
  if (type == "Boolean") return "true";
  // Any type not matched above, String included, gets the text string.
  return "string";
}

std::string ScalaString(const std::string& text) {
  // Wraps the text in quotes after codegen::scala::StringContent escapes it. It is used for both
  // the keys and the values of the query maps, so even numeric samples are sent as strings like
  // "1".
  return "\"" + codegen::scala::StringContent(text) + "\"";
}

std::string Joined(const std::vector<TestParamData>& params) {
  std::string out;
  // Names only, comma-separated with no space: params named name and age give "name,age", and an
  // empty list gives "".
  for (const TestParamData& p : params) out += (out.empty() ? "" : ",") + p.FirstLowerName;
  return out;
}

// `svc` is the entity service name in upper camel case, `id` is the Scala variable that holds the
// created entity's id, and `random_id` is a Scala expression for an id no entity has. `route_data`
// must be the route record of this same endpoint.
TestEndpointData EndpointData(const expr::HTTPEndpointExpr& endpoint,
                              const RouterEndpointData& route_data, const std::string& svc,
                              const std::string& id, const std::string& random_id) {
  const std::string& m = endpoint.Method->Name;
  TestEndpointData data;
  data.Description = endpoint.Description();
  data.Path = FullPath(*endpoint.Service, FirstRoute(endpoint));
  data.HttpMethod = codegen::CamelCase(route_data.HttpMethod, true);
  data.MethodType = route_data.MethodType;
  data.FirstLowerName = m;
  data.FirstUpperName = route_data.FirstUpperName;
  // The test kind comes from the method name alone. With svc "Order", "getOrder" is a get and
  // "createOrder" a create, while a name such as "cancelOrder" matches none of the five.
  data.IsGet = m == "get" + svc;
  data.IsRemove = m == "remove" + svc;
  data.IsCreate = m == "create" + svc;
  data.IsList = m == "list" + svc;
  data.IsUpdate = m == "update" + svc;
  // IsOther is set exactly when none of the five names matched. Each endpoint therefore lands in
  // exactly one of the template's three passes: the first covers create, update, get and list, the
  // second other, the third remove.
  data.IsOther = !data.IsGet && !data.IsRemove && !data.IsCreate && !data.IsList && !data.IsUpdate;
  data.IsCommand = route_data.IsCommand;
  for (const QueryParamData& p : route_data.QueryParams) {
    data.QueryParams.push_back({p.FirstLowerName, p.ParamType});
    // Each entry pairs the query key (ElemName, not FirstLowerName) with a sample value, both as
    // Scala string literals, e.g. "offset" -> "0".
    const std::string entry =
        ScalaString(p.ElemName) + " -> " + ScalaString(SampleQuery(p.FirstLowerName, p.ParamType));
    // Every parameter, optional or not, goes into QueryParamsMapDef, so the filtered list test and
    // query tests send all of them.
    data.QueryParamsMapDef += (data.QueryParamsMapDef.empty() ? "" : ",") + entry;
    // The list of every entity still sends the parameters the route cannot do without.
    if (!p.IsOption) {
      data.RequiredQueryMapDef += (data.RequiredQueryMapDef.empty() ? "" : ",") + entry;
    }
  }
  std::string json;
  for (const CommandParamData& p : route_data.CommandParams) {
    data.CommandParams.push_back({p.FirstLowerName, p.ParamType});
    // Body members are keyed by their lower camel name: qty of type int and note of type string
    // give {"qty":1,"note":"string"}.
    json +=
        (json.empty() ? "" : ",") + JsonString(p.FirstLowerName) + ":" + SampleJson(p.ParamType);
  }
  // With no command parameter the body is {}.
  data.EntityJson = "{" + json + "}";
  data.QueryParamsDef = Joined(data.QueryParams);
  data.CommandParamsDef = Joined(data.CommandParams);
  // With id "orderId", the path "/orders/{orderId}" becomes "/orders/" + orderId. The request then
  // uses the id the create test stored at run time, and RandomIdPath puts random_id in the same
  // place.
  data.IdPath = PathExpression(data.Path, id);
  data.RandomIdPath = PathExpression(data.Path, random_id);
  return data;
}

// Copies each parameter into a codegen record under the keys FirstLowerName and TypeName, so a
// template can read them by those names.
codegen::List Params(const std::vector<TestParamData>& params) {
  codegen::List list;
  for (const TestParamData& p : params) {
    list.emplace_back(
        codegen::Record().Set("FirstLowerName", p.FirstLowerName).Set("TypeName", p.TypeName));
  }
  return list;
}

// The path of the test beside the sources: src/test/scala instead of src/main/scala.
std::string TestPath(const std::string& main_path) {
  // Only the first occurrence is replaced, and a path without src/main/scala/ is returned
  // unchanged. For example, "shop/src/main/scala/com/A.scala" becomes
  // "shop/src/test/scala/com/A.scala".
  const std::string main = "src/main/scala/", test = "src/test/scala/";
  std::string path = main_path;
  const size_t at = path.find(main);
  return at == std::string::npos ? path : path.replace(at, main.size(), test);
}

}  // namespace

// Fills every scalar field, then appends one TestEndpointData per endpoint. TestEndpointDatas is
// not cleared here, so a second call on the same object appends the endpoints again.
void RouterIntegrationTestData::LoadFrom(const expr::HTTPServiceExpr& service,
                                         const expr::SchemaExpr& schema, const RouterData& routes,
                                         const common::Layout& layout) {
  // com.orvane.P[.S].x: the actor system of the test is named after its class's whole name.
  const std::string pack = layout.Package("x");
  // A package "com.orvane.shop.orders.x" loses its prefix to give "shop.orders.x". The resize then
  // drops the trailing ".x" to give "shop.orders", and the loop makes "shop-orders", the part the
  // seed node address embeds.
  ProjectName = pack.substr(std::string("com.orvane.").size());
  ProjectName.resize(ProjectName.size() - 2);
  for (char& c : ProjectName) {
    if (c == '.') c = '-';
  }
  EntityDescription = common::SchemaDescription(schema);
  FirstLowerName = service.Name();
  FirstUpperName = codegen::CamelCase(service.Name(), true);
  // The entity service behind the HTTP service: its names build the shard region, the service
  // actor and the id variable in the template.
  ServiceFirstLowerName = service.Service->Name;
  ServiceFirstUpperName = codegen::CamelCase(service.Service->Name, true);
  PackName = layout.Package("actor.http.routes");
  RelativePath =
      TestPath(layout.Path("actor.http.routes", FirstUpperName + "IntegrationTest.scala"));
  // The Slick profile API import the template's beforeAll uses to run the table SQL.
  SlickImport = layout.Package("infrastructure.slick.postgres.CustomPostgresProfile.api._");
  // The id of the created entity as text, read from an answer's data; an id no entity has.
  const expr::Object& entity = common::SchemaObject(schema, "http路由");
  // Ident makes the service name usable as a Scala member name, e.g. response.data.order for svc
  // order.
  const std::string data = "response.data." + codegen::scala::Ident(ServiceFirstLowerName);
  IdOfData = common::EntityIdText(entity, ServiceFirstLowerName, data);
  // When EntityIdText gives nothing, the whole member is turned to text with toString. IdOfFirst
  // below falls back the same way.
  if (IdOfData.empty()) IdOfData = data + ".toString";
  // A list answer is read through the plural member svc + "s" and its first element, e.g.
  // response.data.orders.head.
  const std::string first = "response.data." + ServiceFirstLowerName + "s.head";
  IdOfFirst = common::EntityIdText(entity, ServiceFirstLowerName, first);
  if (IdOfFirst.empty()) IdOfFirst = first + ".toString";
  // With the JavaUUID matcher a fresh random UUID serves as the absent id; any other matcher gets
  // Int.MaxValue.
  const std::string random_id =
      routes.IdMatcher == "JavaUUID" ? "UUID.randomUUID().toString" : "Int.MaxValue.toString";
  // Endpoints and route records are paired by index. RouterEndpointDatas must hold one record per
  // endpoint, in the same order, as the header states.
  for (size_t i = 0; i < service.HTTPEndpoints.size(); ++i) {
    TestEndpointDatas.push_back(EndpointData(*service.HTTPEndpoints[i],
                                             routes.RouterEndpointDatas[i], ServiceFirstUpperName,
                                             ServiceFirstLowerName + "Id", random_id));
  }
}

codegen::File RouterIntegrationTestFile(const RouterIntegrationTestData& data) {
  codegen::List endpoints;
  // Each key set here must match a name the template reads, such as .IsCreate or .IdPath.
  for (const TestEndpointData& e : data.TestEndpointDatas) {
    endpoints.emplace_back(codegen::Record()
                               .Set("Description", e.Description)
                               .Set("Path", e.Path)
                               .Set("HttpMethod", e.HttpMethod)
                               .Set("MethodType", e.MethodType)
                               .Set("FirstLowerName", e.FirstLowerName)
                               .Set("FirstUpperName", e.FirstUpperName)
                               .Set("IsGet", e.IsGet)
                               .Set("IsRemove", e.IsRemove)
                               .Set("IsCreate", e.IsCreate)
                               .Set("IsList", e.IsList)
                               .Set("IsUpdate", e.IsUpdate)
                               .Set("IsOther", e.IsOther)
                               .Set("IsCommand", e.IsCommand)
                               .Set("QueryParams", Params(e.QueryParams))
                               .Set("CommandParams", Params(e.CommandParams))
                               .Set("QueryParamsDef", e.QueryParamsDef)
                               .Set("QueryParamsMapDef", e.QueryParamsMapDef)
                               .Set("RequiredQueryMapDef", e.RequiredQueryMapDef)
                               .Set("CommandParamsDef", e.CommandParamsDef)
                               .Set("IdPath", e.IdPath)
                               .Set("RandomIdPath", e.RandomIdPath)
                               .Set("EntityJson", e.EntityJson));
  }
  codegen::Record record;
  record.Set("ProjectName", data.ProjectName)
      .Set("EntityDescription", data.EntityDescription)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("ServiceFirstUpperName", data.ServiceFirstUpperName)
      .Set("ServiceFirstLowerName", data.ServiceFirstLowerName)
      .Set("SlickImport", data.SlickImport)
      .Set("IdOfData", data.IdOfData)
      .Set("IdOfFirst", data.IdOfFirst)
      .Set("TestEndpointDatas", std::move(endpoints));
  // Project imports come first, followed by the fixed library imports the template's Scala code
  // uses, in this order.
  std::vector<std::string> imports = data.ProjectImports;
  for (const char* i :
       {"java.util.UUID", "akka.actor.typed.ActorSystem", "akka.actor.typed.scaladsl.adapter._",
        "akka.actor.{Address, AddressFromURIString}", "akka.cluster.typed.{Cluster, JoinSeedNodes}",
        "akka.http.scaladsl.model.{ContentTypes, HttpEntity, StatusCodes, Uri}",
        "akka.http.scaladsl.testkit.{RouteTestTimeout, ScalatestRouteTest}",
        "akka.testkit.TestDuration", "org.scalatest.BeforeAndAfterAll",
        "org.scalatest.funspec.AnyFunSpecLike", "org.scalatest.matchers.should.Matchers",
        "com.typesafe.config.ConfigFactory", "scala.concurrent.Future",
        "scala.concurrent.duration._", "scala.util.{Failure, Success}"}) {
    imports.push_back(i);
  }
  // Renders the template with the record as the file at the test-source path, in the routes
  // package.
  return common::ScalaFile(data.RelativePath, data.PackName, imports,
                           "router-integration-test-class", kRouterIntegrationTestClass,
                           std::move(record));
}

}  // namespace vantor::scala_service::http
