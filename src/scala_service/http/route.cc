/*
 * Generates the akka-http Route class of one HTTP service. RouterData::LoadFrom reads the
 * service's first path as a prefix, picks the entity id's matcher from its type, and turns each
 * endpoint into a RouterEndpointData through EndpointData. EndpointData classifies the method by
 * name and decides whether it reads the body, the query string, or the id in the path. RouterFile
 * then sorts the endpoints into groups (id path, pathEnd, one per other endpoint), converts them
 * to records under the keys kRouterClass reads, and renders the class with the Akka and Scala
 * imports it needs.
 */
#include "scala_service/http/route.h"

#include <algorithm>
#include <cctype>

#include "codegen/naming.h"
#include "codegen/scala/types.h"
#include "codegen/template_registry.h"
#include "dsl/expr/flatten.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"
#include "scala_service/http/model.h"

namespace vantor::scala_service::http {
namespace {

namespace expr = dsl::expr;

// Directives under the UUID path, then under pathEnd, then one path per other endpoint. Pad
// indents the ask and its answer one step more when the directive opens a block (entity or
// parameters) around them.
constexpr char kRouterClass[] =
    R"(class {{ .FirstUpperName }}Route({{ .ServiceFirstLowerName }}ServiceActor: ActorRef[Any])(implicit system: ActorSystem[_]) extends {{ .ServiceFirstUpperName }}JsonSupport with ResponseJsonSupport {
  import akka.actor.typed.scaladsl.AskPattern._

  implicit val timeout: Timeout = 3.seconds

  def {{ .FirstLowerName }}Route(): Route = {
    {{ if .PrefixMatcher }}pathPrefix({{ .PrefixMatcher }}) {{ end }}{{ "{" }}{{ if .PrefixValues }} ({{ range $i, $v := .PrefixValues }}{{ if $i }}, {{ end }}{{ ident $v }}{{ end }}) =>{{ end }}
      concat(
{{- range .Groups }}
        {{ if .IsId }}path({{ $.IdMatcher }}) { {{ $.ServiceFirstLowerName }}Id =>{{ else if .Matcher }}path({{ .Matcher }}) {{ "{" }}{{ if .Values }} ({{ range $i, $v := .Values }}{{ if $i }}, {{ end }}{{ ident $v }}{{ end }}) =>{{ end }}{{ else }}pathEnd {{ "{" }}{{ end }}
          concat(
{{- range .Endpoints }}
            {{ .HttpMethod }} {
{{- if .ReadsBody }}
              entity(as[{{ .FirstUpperName }}RequestBody]) { requestBody =>
{{- else if .ReadsQuery }}
              parameters({{ range $i, $p := .QueryParams }}{{ if $i }}, {{ end }}Symbol("{{ str $p.ElemName }}").as[{{ $p.ParamType }}]{{ if $p.IsOption }}.?{{ end }}{{ end }}) { ({{ range $i, $p := .QueryParams }}{{ if $i }}, {{ end }}{{ ident $p.FirstLowerName }}{{ end }}) =>
{{- end }}
{{- if .IsList }}
              {{ .Pad }}val payloadData = {{ .FirstUpperName }}Behavior.PayloadData({{ range $i, $a := .PayloadArgs }}{{ if $i }}, {{ end }}{{ ident $a.FirstLowerName }} = {{ $a.From }}{{ ident $a.FirstLowerName }}{{ $a.Convert }}{{ end }})
{{- end }}
              {{ .Pad }}val {{ .FirstLowerName }}ResultData: Future[{{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}ResultData] = {{ $.ServiceFirstLowerName }}ServiceActor.ask({{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}{{ if .IsList }}Query(payloadData{{ else }}{{ .MethodType }}({{ .FirstUpperName }}Behavior.PayloadData({{ if .ById }}{{ $.IdArgument }}{{ else }}{{ range $i, $a := .PayloadArgs }}{{ if $i }}, {{ end }}{{ ident $a.FirstLowerName }} = {{ $a.From }}{{ ident $a.FirstLowerName }}{{ $a.Convert }}{{ end }}{{ end }}){{ end }}, _))
              {{ .Pad }}onSuccess({{ .FirstLowerName }}ResultData) {
              {{ .Pad }}  case {{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}SuccessData({{ if .IsList }}count, {{ $.ServiceFirstLowerName }}s{{ else }}{{ ident $.ServiceFirstLowerName }}{{ end }}) => complete(StatusCodes.OK -> {{ .FirstUpperName }}SuccessResponse(data = {{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}SuccessData({{ if .IsList }}count, {{ $.ServiceFirstLowerName }}s{{ else }}{{ ident $.ServiceFirstLowerName }}{{ end }})))
              {{ .Pad }}  case {{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}FailData(reason) => complete(StatusCodes.OK -> FailResponse(code = 400, msg = reason))
              {{ .Pad }}}
{{- if .Pad }}
              }
{{- end }}
            },
{{- end }}
          )
        },
{{- end }}
      )
    }
  }
}
)";
// Every endpoint answers 200 OK. A SuccessData becomes the method's SuccessResponse, and a
// FailData becomes a FailResponse with code 400 and its reason. The ask passes _ as the reply-to
// and waits under the three-second timeout declared in the class.
VANTOR_BUILTIN_TEMPLATE(
    kRouterClass, "scala/router-class",
    "HTTP routes: a service's akka-http Route, asking the service actor per endpoint");

// Works on unsigned char so std::tolower never sees a negative value. It turns a route's method
// such as GET into the directive name get.
std::string Lower(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A missing attribute or type falls back to the DSL type name string; the result is a DSL name,
// not a Scala type.
std::string TypeName(const expr::AttributeExpr* att) {
  return att != nullptr && att->Type != nullptr ? att->Type->Name() : "string";
}

// Query parameters read as the method's payload types its members of the same name.
std::vector<QueryParamData> QueryParams(const expr::HTTPEndpointExpr& endpoint,
                                        const expr::Object& payload, const std::string& where) {
  std::vector<QueryParamData> params;
  const expr::MappedAttributeExpr* query = endpoint.QueryParams();
  const expr::Object* members = query->Members();
  // An endpoint with no query members yields no parameters, and ReadsQuery then stays false.
  if (members == nullptr) return params;
  // Names are checked with where plus a suffix naming the query parameters, so an error points at
  // this endpoint.
  common::CheckMemberNames(*members, where + "的查询参数");
  for (const expr::NamedAttributeExpr& member : *members) {
    // This is the default for a parameter the payload lacks: the query member's own Scala type,
    // treated as optional.
    std::string type = codegen::scala::ScalaMemberTypeName(member.Attribute);
    bool optional = true;
    for (const expr::NamedAttributeExpr& field : payload) {
      if (field.Name != member.Name) continue;
      // A payload member of the same name overrides the default, so the parameter is read as the
      // payload types it.
      type = common::FlatMemberType(field, false, "");
      optional = type.rfind("Option[", 0) == 0;
      // The wrapper is stripped because the directive marks optional parameters with .? instead.
      // For example, Option[Long] has 12 characters, and substr(7, 4) gives Long.
      if (optional) type = type.substr(7, type.size() - 8);
    }
    // ElemName is the key in the query string, which may differ from the Scala name
    // FirstLowerName.
    params.push_back({member.Name, query->ElemName(member.Name), type, optional});
  }
  return params;
}

std::vector<CommandParamData> CommandParams(expr::RootExpr& root,
                                            const expr::HTTPEndpointExpr& endpoint,
                                            const std::string& where) {
  std::vector<CommandParamData> params;
  // Only an object body contributes members. With no body or a non-object body the list stays
  // empty.
  const expr::Object* body = expr::AsObject(endpoint.Body ? endpoint.Body->Type : nullptr);
  if (body == nullptr) return params;
  // The flattened object is allocated in root's arena, so it lives as long as root rather than
  // this call.
  expr::Object* flat = root.arena().New<expr::Object>();
  expr::FlatObjectInMostName(flat, body);
  // Names are checked with where plus a suffix naming the request body.
  common::CheckMemberNames(*flat, where + "的请求体");
  for (const expr::NamedAttributeExpr& member : *flat) {
    // ParamType is the DSL type name from TypeName, not a Scala type.
    params.push_back({member.Name, TypeName(member.Attribute)});
  }
  return params;
}

// svc is the upper-camel service name that identifies the standard methods, svc_lower names the id
// member, and id_convert turns the matched id into the payload's id type.
RouterEndpointData EndpointData(expr::RootExpr& root, const expr::HTTPEndpointExpr& endpoint,
                                const std::string& svc, const std::string& svc_lower,
                                const std::string& id_convert) {
  const expr::MethodExpr& method = *endpoint.Method;
  // Only the first route counts, for both the path and the verb.
  const expr::RouteExpr& route = FirstRoute(endpoint);
  const std::string& m = method.Name;
  // where labels the name checks in QueryParams and CommandParams.
  const std::string where = "HTTP服务 " + endpoint.Service->Name() + " 的方法 " + m + " ";
  RouterEndpointData data;
  data.Path = route.Path;
  data.HttpMethod = Lower(route.Method);
  data.MethodType = common::MethodTypeName(method);
  data.FirstLowerName = m;
  data.FirstUpperName = codegen::CamelCase(m, true);
  // Classification is by name alone. For svc User: getUser, updateUser and removeUser are served
  // under the id path; createUser and listUser at pathEnd; any other method gets its own path.
  data.IsGetUpdateRemove = m == "get" + svc || m == "update" + svc || m == "remove" + svc;
  data.IsCreateList = m == "create" + svc || m == "list" + svc;
  data.IsOther = !data.IsGetUpdateRemove && !data.IsCreateList;
  data.IsUpdate = m == "update" + svc;
  data.IsList = m == "list" + svc;
  data.IsCommand = method.Type == "command";
  data.QueryParams = QueryParams(endpoint, *common::FlatPayload(root, method), where);
  data.CommandParams = CommandParams(root, endpoint, where);

  // Update, create and other commands read the body. A list never does, even when it is a command.
  data.ReadsBody = data.IsUpdate || m == "create" + svc || (data.IsOther && data.IsCommand);
  // Get and remove never read the query string. An other query method with no query parameters
  // reads neither source, so Pad stays empty and its payload takes only path values, if any.
  data.ReadsQuery = !data.ReadsBody && (data.IsList || data.IsOther) && !data.QueryParams.empty();
  // Get and remove send only the id from the path, passed as IdArgument.
  data.ById = data.IsGetUpdateRemove && !data.IsUpdate;
  if (data.ReadsBody) {
    // An update's id comes from the path.
    if (data.IsUpdate) data.PayloadArgs.push_back({svc_lower + "Id", "", id_convert});
    for (const CommandParamData& p : data.CommandParams) {
      // The body's own id member is skipped so the payload does not get the same named argument
      // twice.
      if (data.IsUpdate && p.FirstLowerName == svc_lower + "Id") continue;
      data.PayloadArgs.push_back({p.FirstLowerName, "requestBody."});
    }
  } else {
    for (const QueryParamData& p : data.QueryParams)
      data.PayloadArgs.push_back({p.FirstLowerName, ""});
  }
  // Standard methods are matched under the id path or pathEnd, so their own path is never turned
  // into a matcher.
  if (!data.IsOther) return data;
  // The path of another endpoint keeps its wildcards: their values go to the payload members of
  // the same name that neither the body nor the query string gives.
  data.PathMatcher = PathMatcher(data.Path, data.PathValues);
  const expr::Object* payload = common::FlatPayload(root, method);
  // Wildcards already supplied, or absent from the payload, are skipped. For example,
  // /orders/{orderNo} with a Long member orderNo adds orderNo = orderNo.toLong.
  for (const std::string& value : data.PathValues) {
    const bool given =
        std::any_of(data.PayloadArgs.begin(), data.PayloadArgs.end(),
                    [&](const PayloadArgData& a) { return a.FirstLowerName == value; });
    const expr::AttributeExpr* member = payload->Attribute(value);
    if (given || member == nullptr) continue;
    const std::string type = codegen::scala::ScalaMemberTypeName(member);
    // Only Long and Int are converted; any other type takes the path text as it is.
    const std::string convert = type == "Long" ? ".toLong" : type == "Int" ? ".toInt" : "";
    data.PayloadArgs.push_back({value, "", convert});
  }
  return data;
}

// Keys must equal the names kRouterClass reads. Pad is two spaces exactly when the endpoint opens
// an entity or parameters block, which the template closes with an extra brace.
codegen::Record EndpointRecord(const RouterEndpointData& e) {
  codegen::List query, command, args;
  for (const QueryParamData& p : e.QueryParams) {
    query.emplace_back(codegen::Record()
                           .Set("FirstLowerName", p.FirstLowerName)
                           .Set("ElemName", p.ElemName)
                           .Set("ParamType", p.ParamType)
                           .Set("IsOption", p.IsOption));
  }
  for (const CommandParamData& p : e.CommandParams) {
    command.emplace_back(
        codegen::Record().Set("FirstLowerName", p.FirstLowerName).Set("ParamType", p.ParamType));
  }
  for (const PayloadArgData& a : e.PayloadArgs) {
    args.emplace_back(codegen::Record()
                          .Set("FirstLowerName", a.FirstLowerName)
                          .Set("From", a.From)
                          .Set("Convert", a.Convert));
  }
  codegen::Record record;
  record.Set("Path", e.Path)
      .Set("HttpMethod", e.HttpMethod)
      .Set("MethodType", e.MethodType)
      .Set("FirstLowerName", e.FirstLowerName)
      .Set("FirstUpperName", e.FirstUpperName)
      .Set("IsGetUpdateRemove", e.IsGetUpdateRemove)
      .Set("IsCreateList", e.IsCreateList)
      .Set("IsOther", e.IsOther)
      .Set("IsUpdate", e.IsUpdate)
      .Set("IsList", e.IsList)
      .Set("IsCommand", e.IsCommand)
      .Set("QueryParams", std::move(query))
      .Set("CommandParams", std::move(command))
      .Set("ReadsBody", e.ReadsBody)
      .Set("ReadsQuery", e.ReadsQuery)
      .Set("ById", e.ById)
      .Set("PayloadArgs", std::move(args))
      .Set("Pad", std::string(e.ReadsBody || e.ReadsQuery ? "  " : ""));
  return record;
}

// Turns plain strings into a template list, used for wildcard values.
codegen::List Names(const std::vector<std::string>& names) {
  codegen::List list;
  for (const std::string& n : names) list.emplace_back(n);
  return list;
}

// With is_id the template emits path(IdMatcher) with the id bound. Otherwise a non-empty matcher
// gives path(matcher) binding values, and an empty one gives pathEnd.
codegen::Record Group(bool is_id, const std::string& matcher,
                      const std::vector<std::string>& values, codegen::List endpoints) {
  return codegen::Record()
      .Set("IsId", is_id)
      .Set("Matcher", matcher)
      .Set("Values", Names(values))
      .Set("Endpoints", std::move(endpoints));
}

}  // namespace

void RouterData::LoadFrom(expr::RootExpr& root, const expr::HTTPServiceExpr& service,
                          const common::Layout& layout) {
  // Only the first of the service's paths is used; with none, the prefix is empty and the template
  // omits pathPrefix.
  PrefixPath = service.Paths.empty() ? "" : service.Paths.front();
  // The prefix's wildcards become PrefixValues, bound by the closure that wraps the whole concat.
  PrefixMatcher = PathMatcher(PrefixPath, PrefixValues);
  FirstLowerName = service.Name();
  FirstUpperName = codegen::CamelCase(service.Name(), true);
  // The domain service behind the HTTP service names the actor parameter, the JSON support trait,
  // and the id.
  ServiceFirstLowerName = service.Service->Name;
  ServiceFirstUpperName = codegen::CamelCase(service.Service->Name, true);
  PackName = layout.Package("actor.http.routes");
  RelativePath = layout.Path("actor.http.routes", FirstUpperName + "Route.scala");
  // The entity id in the path is matched as its type: a UUID for text ids (the ids the service
  // makes up), a number otherwise.
  const std::string id_type = common::IdType(root, *service.Service);
  // Long gives LongNumber and Int gives IntNumber; any other id type, such as String, is matched
  // as a JavaUUID.
  IdMatcher = id_type == "Long" ? "LongNumber" : id_type == "Int" ? "IntNumber" : "JavaUUID";
  // A UUID matched from the path is turned back into text for the payload; numbers are passed as
  // matched.
  const std::string id_convert = IdMatcher == "JavaUUID" ? ".toString" : "";
  // For service user with a text id, this is userId.toString.
  IdArgument = ServiceFirstLowerName + "Id" + id_convert;
  // Endpoints keep their declared order, which RouterFile preserves within each group.
  for (const expr::HTTPEndpointExpr* endpoint : service.HTTPEndpoints) {
    RouterEndpointDatas.push_back(
        EndpointData(root, *endpoint, ServiceFirstUpperName, ServiceFirstLowerName, id_convert));
  }
}

codegen::File RouterFile(const RouterData& data) {
  codegen::List by_id, at_end, groups;
  // The two flags exclude each other, since no method name is both a get/update/remove name and a
  // create/list name.
  for (const RouterEndpointData& e : data.RouterEndpointDatas) {
    if (e.IsGetUpdateRemove) by_id.emplace_back(EndpointRecord(e));
    if (e.IsCreateList) at_end.emplace_back(EndpointRecord(e));
  }
  // Empty groups are left out so no empty concat is rendered, and the id path group comes before
  // pathEnd.
  if (!by_id.empty()) groups.emplace_back(Group(true, "", {}, std::move(by_id)));
  if (!at_end.empty()) groups.emplace_back(Group(false, "", {}, std::move(at_end)));
  // Each other endpoint gets its own group with its own matcher, placed after the two standard
  // groups in declared order.
  for (const RouterEndpointData& e : data.RouterEndpointDatas) {
    if (e.IsOther)
      groups.emplace_back(Group(false, e.PathMatcher, e.PathValues, {EndpointRecord(e)}));
  }
  codegen::Record record;
  record.Set("PrefixPath", data.PrefixPath)
      .Set("PrefixMatcher", data.PrefixMatcher)
      .Set("PrefixValues", Names(data.PrefixValues))
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("ServiceFirstUpperName", data.ServiceFirstUpperName)
      .Set("ServiceFirstLowerName", data.ServiceFirstLowerName)
      .Set("IdMatcher", data.IdMatcher)
      .Set("IdArgument", data.IdArgument)
      .Set("Groups", std::move(groups));
  // The list is copied so RouterData keeps its project imports; the Scala and Akka names the class
  // uses are appended.
  std::vector<std::string> imports = data.ProjectImports;
  for (const char* i :
       {"scala.concurrent.duration._", "scala.concurrent.Future",
        "akka.actor.typed.{ActorRef, ActorSystem}", "akka.util.Timeout",
        "akka.http.scaladsl.server.Directives._", "akka.http.scaladsl.model.StatusCodes",
        "akka.http.scaladsl.server.Route"}) {
    imports.push_back(i);
  }
  return common::ScalaFile(data.RelativePath, data.PackName, imports, "router-class", kRouterClass,
                           std::move(record));
}

}  // namespace vantor::scala_service::http
