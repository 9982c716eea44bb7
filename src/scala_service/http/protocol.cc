/*
 * Turns a schema and its service's methods into three Scala sources for the HTTP layer: request
 * body case classes, success response wrappers, and a spray-json support trait. Each *Data struct
 * is filled by its LoadFrom from the DSL expressions and a Layout that gives the package and path.
 * The matching *File function then copies that struct into codegen records whose keys must equal
 * the names its template reads, and hands them to common::ScalaFile. The field counts gathered for
 * the trait must agree with the request classes, since both come from each method's flattened
 * payload.
 */
#include "scala_service/http/protocol.h"

#include <set>

#include "codegen/naming.h"
#include "codegen/scala/types.h"
#include "codegen/template_registry.h"
#include "dsl/expr/types.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/fields.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"
#include "scala_service/http/model.h"

namespace vantor::scala_service::http {
namespace {

namespace expr = dsl::expr;

// Renders one object per schema, holding a RequestBody case class for each method, and ends each
// field line with a comma. A field whose IsOption is set is wrapped in Option here, so a type
// whose text already carries Option must arrive with IsOption false to avoid a doubled Option.
constexpr char kRequestObject[] = R"(object {{ .FirstUpperName }}Request {
{{- range .RequestBodyDatas }}
  final case class {{ .FirstUpperName }}RequestBody(
{{- range .FieldDatas }}
                                                    {{ ident .FirstLowerName }}: {{ if .IsOption }}Option[{{ .TypeFirstUpperName }}]{{ else }}{{ .TypeFirstUpperName }}{{ end }},
{{- end }}
                                                  )
{{- end }}
}
)";
VANTOR_BUILTIN_TEMPLATE(kRequestObject, "scala/request-object",
                        "HTTP protocol: the request body case classes of a service's methods");

// Inside the range, both the case class and the Behavior it points to take the method's name. So a
// method m yields MSuccessResponse wrapping MBehavior.MSuccessData, with code 0 and msg ok as
// defaults; the route's template sets only data.
constexpr char kSuccessResponseObject[] = R"(object {{ .FirstUpperName }}Response {
{{- range .MethodDatas }}
  final case class {{ .FirstUpperName }}SuccessResponse(
    code: Int = 0,
    msg: String = "ok",
    data: {{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}SuccessData,
  ) extends SuccessResponse
{{- end }}
}
)";
VANTOR_BUILTIN_TEMPLATE(kSuccessResponseObject, "scala/success-response-object",
                        "HTTP protocol: the success response case classes of a service's methods");

// A format's jsonFormatN must take as many fields as its class has: a request body has one per
// flattened payload member, and the list method's success data carries the count and the list.
constexpr char kSprayJsonSupportTrait[] =
    R"(trait {{ .FirstUpperName }}JsonSupport extends SprayJsonSupport {
  import DefaultJsonProtocol._
{{- range .MessageProtocolDatas }}
  implicit val {{ .FirstLowerName }}RequestBodyDataFormat: RootJsonFormat[{{ $.FirstUpperName }}Request.{{ .FirstUpperName }}RequestBody] = jsonFormat{{ .ParameterCount }}({{ $.FirstUpperName }}Request.{{ .FirstUpperName }}RequestBody)
{{- end }}
{{- range .ValueObjects }}
  implicit val {{ ident .FormatName }}: RootJsonFormat[{{ ident .FirstUpperName }}] = jsonFormat{{ .ParameterCount }}({{ ident .FirstUpperName }})
{{- end }}
  implicit val {{ .FirstLowerName }}Format: RootJsonFormat[{{ ident .FirstUpperName }}] = jsonFormat{{ .EntityParameterCount }}({{ ident .FirstUpperName }})
{{- range .MessageProtocolDatas }}
  implicit val {{ .FirstLowerName }}SuccessDataFormat: RootJsonFormat[{{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}SuccessData] = jsonFormat{{ if .IsList }}2{{ else }}1{{ end }}({{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}SuccessData)
  implicit val {{ .FirstLowerName }}FailDataFormat: RootJsonFormat[{{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}FailData] = jsonFormat1({{ .FirstUpperName }}Behavior.{{ .FirstUpperName }}FailData)
{{- end }}
{{- range .MessageProtocolDatas }}
  implicit val {{ .FirstLowerName }}SuccessResponseFormat: RootJsonFormat[{{ .FirstUpperName }}SuccessResponse] = jsonFormat3({{ .FirstUpperName }}SuccessResponse)
{{- end }}
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kSprayJsonSupportTrait, "scala/spray-json-support-trait",
    "HTTP protocol: a service's spray-json formats for its bodies, data and results");

// Upper camel case through CamelCase with its upper flag, used for schema and method names. For
// example, a method listUser becomes ListUser.
std::string Upper(const std::string& name) { return codegen::CamelCase(name, true); }

// The wildcards ({name}) of the paths of the routes that serve `method`.
std::set<std::string> PathMembers(const expr::RootExpr& root, const expr::MethodExpr& method) {
  // The set drops repeats when several endpoints, possibly in different HTTP services, map the
  // same method to paths with the same wildcard.
  std::set<std::string> names;
  // With no API or no HTTP section there are no routes, so no member is taken from a path.
  const expr::HTTPExpr* http = root.API ? root.API->HTTP : nullptr;
  if (http == nullptr) return names;
  for (const expr::HTTPServiceExpr* service : http->Services) {
    for (const expr::HTTPEndpointExpr* endpoint : service->HTTPEndpoints) {
      // Endpoints are matched to the method by pointer identity, and only the first route's path
      // is read. An endpoint without routes adds nothing.
      if (endpoint->Method != &method || endpoint->Routes.empty()) continue;
      std::vector<std::string> values;
      // PathMatcher fills values with the wildcard names of the path; the matcher text it returns
      // is not needed here.
      PathMatcher(endpoint->Routes.front()->Path, values);
      names.insert(values.begin(), values.end());
    }
  }
  return names;
}

// Only the exact name "list" plus the upper-camel service name counts. For example, service user
// gives listUser; any other query method is not a list.
bool IsList(const expr::MethodExpr& method, const expr::ServiceExpr& service) {
  return method.Name == "list" + Upper(service.Name);
}

}  // namespace

void RequestData::LoadFrom(expr::RootExpr& root, const expr::SchemaExpr& schema,
                           const expr::ServiceExpr& service, const common::Layout& layout) {
  // E, the object's name, comes from the schema, while the bodies inside it come from the
  // service's methods.
  FirstUpperName = Upper(schema.Name());
  PackName = layout.Package("actor.http.protocol.request");
  RelativePath = layout.Path("actor.http.protocol.request", FirstUpperName + "Request.scala");
  // A body's fields are typed as the method's payload types them, so the route hands them on as
  // they are; an update's are all optional (its id comes from the path).
  // A member the path of the method's route gives ({name}) need not be in the body either.
  for (const expr::MethodExpr* method : service.Methods) {
    // Fields start empty and are filled from the flattened payload below.
    RequestBodyData body{Upper(method->Name), {}};
    // An update is recognised by name alone: "update" plus the upper-camel service name, such as
    // updateUser.
    const bool is_update = method->Name == "update" + Upper(service.Name);
    PayloadObject(root, *method);
    // Gathered once per method, so each member lookup below is a set probe.
    const std::set<std::string> in_path = PathMembers(root, *method);
    for (const expr::NamedAttributeExpr& member : *common::FlatPayload(root, *method)) {
      std::string type = common::FlatMemberType(member, is_update, "");
      // A path member is made optional unless its type already starts with Option[. For example, a
      // member id of type Long becomes Option[Long], while Option[String] is left as it is.
      if (in_path.count(member.Name) && type.rfind("Option[", 0) != 0)
        type = "Option[" + type + "]";
      // IsOption stays false because any Option is already spelled out in the type text. Every
      // flattened member is kept, so the field count equals the payload size the trait uses for
      // jsonFormatN.
      body.FieldDatas.push_back({member.Name, type, false});
    }
    RequestBodyDatas.push_back(std::move(body));
  }
}

// Builds one record per body, each with its own list of field records, under the keys
// kRequestObject reads.
codegen::File RequestFile(const RequestData& data) {
  codegen::List bodies;
  for (const RequestBodyData& b : data.RequestBodyDatas) {
    codegen::List fields;
    for (const RequestFieldData& f : b.FieldDatas) {
      fields.emplace_back(codegen::Record()
                              .Set("FirstLowerName", f.FirstLowerName)
                              .Set("TypeFirstUpperName", f.TypeFirstUpperName)
                              .Set("IsOption", f.IsOption));
    }
    bodies.emplace_back(codegen::Record()
                            .Set("FirstUpperName", b.FirstUpperName)
                            .Set("FieldDatas", std::move(fields)));
  }
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName).Set("RequestBodyDatas", std::move(bodies));
  // ProjectImports are passed on unchanged; unlike the JSON trait, no library imports are added
  // here.
  return common::ScalaFile(data.RelativePath, data.PackName, data.ProjectImports, "request-object",
                           kRequestObject, std::move(record));
}

void SuccessResponseData::LoadFrom(const expr::SchemaExpr& schema, const expr::ServiceExpr& service,
                                   const common::Layout& layout) {
  FirstUpperName = Upper(schema.Name());
  // Kept as the schema name is written, not lowered.
  FirstLowerName = schema.Name();
  PackName = layout.Package("actor.http.protocol.response");
  RelativePath = layout.Path("actor.http.protocol.response", FirstUpperName + "Response.scala");
  for (const expr::MethodExpr* method : service.Methods) {
    // Each method's entry records its upper and written names and whether it is the list method.
    MethodDatas.push_back({Upper(method->Name), method->Name, IsList(*method, service)});
  }
}

// Mirrors RequestFile: one record per method, rendered with the success-response-object kind.
codegen::File SuccessResponseFile(const SuccessResponseData& data) {
  codegen::List methods;
  for (const ResponseMethodData& m : data.MethodDatas) {
    methods.emplace_back(codegen::Record()
                             .Set("FirstUpperName", m.FirstUpperName)
                             .Set("FirstLowerName", m.FirstLowerName)
                             .Set("IsList", m.IsList));
  }
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("MethodDatas", std::move(methods));
  return common::ScalaFile(data.RelativePath, data.PackName, data.ProjectImports,
                           "success-response-object", kSuccessResponseObject, std::move(record));
}

void SprayJsonSupportData::LoadFrom(expr::RootExpr& root, const expr::SchemaExpr& schema,
                                    const expr::ServiceExpr& service,
                                    const common::Layout& layout) {
  FirstUpperName = Upper(schema.Name());
  FirstLowerName = schema.Name();
  PackName = layout.Package("actor.http.protocol.json");
  RelativePath = layout.Path("actor.http.protocol.json", FirstUpperName + "JsonSupport.scala");
  const expr::Object& object = common::SchemaObject(schema, "http路由");
  // The entity format's jsonFormatN takes this member count; for example, a schema of three
  // members yields jsonFormat3.
  EntityParameterCount = static_cast<int>(object.size());
  // Formats for the value objects the entity holds, named as the domain model names them
  // (after their schema), before the entity's format that needs them.
  for (const expr::NamedAttributeExpr& member : object) {
    // A member without an attribute gets a null type, so neither cast below matches and it is
    // skipped.
    const dsl::DataType* type = member.Attribute ? member.Attribute->Type : nullptr;
    const expr::AttributeExpr* holder = member.Attribute;
    // A member is either an object itself or an array whose element is one. For an array, the
    // element attribute becomes holder, so the format is for the element class rather than the
    // sequence.
    const expr::Object* value_object = expr::AsObject(type);
    if (value_object == nullptr) {
      if (const expr::Array* array = expr::AsArray(type)) {
        holder = array->ElemType;
        value_object = expr::AsObject(holder ? holder->Type : nullptr);
      }
    }
    // Scalars and arrays of scalars need no format of their own.
    if (value_object == nullptr) continue;
    // The class name is taken from ScalaMemberTypeDef for holder, so an array member is named
    // after its element.
    std::string name = codegen::scala::ScalaMemberTypeDef(holder, member.Name, true, false);
    bool declared = false;
    // A linear search by class name. Two members of the same value object class, say address and
    // billingAddress, produce one format, taken from the first one seen.
    for (const JsonValueObjectData& v : ValueObjects)
      declared = declared || v.FirstUpperName == name;
    if (declared) continue;
    std::string lower = name;
    // Only an ASCII capital first letter is lowered, so Address gives address and the format
    // addressFormat; a name starting with anything else is used as it is.
    if (!lower.empty() && lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = lower[0] - 'A' + 'a';
    // ParameterCount is the value object's count of direct members, which must match the arity of
    // its case class.
    ValueObjects.push_back({name, lower, lower + "Format", static_cast<int>(value_object->size())});
  }
  for (const expr::MethodExpr* method : service.Methods) {
    // ParameterCount is the flattened payload's size, the same list RequestData turns into fields,
    // so jsonFormatN matches the RequestBody arity.
    MessageProtocolDatas.push_back({Upper(method->Name), method->Name, IsList(*method, service),
                                    static_cast<int>(common::FlatPayload(root, *method)->size())});
  }
}

codegen::File SprayJsonSupportFile(const SprayJsonSupportData& data) {
  // Methods feed the request, data and response formats; value objects feed only their own
  // formats.
  codegen::List methods, value_objects;
  for (const JsonMessageProtocolData& m : data.MessageProtocolDatas) {
    methods.emplace_back(codegen::Record()
                             .Set("FirstUpperName", m.FirstUpperName)
                             .Set("FirstLowerName", m.FirstLowerName)
                             .Set("IsList", m.IsList)
                             .Set("ParameterCount", m.ParameterCount));
  }
  for (const JsonValueObjectData& v : data.ValueObjects) {
    value_objects.emplace_back(codegen::Record()
                                   .Set("FirstUpperName", v.FirstUpperName)
                                   .Set("FirstLowerName", v.FirstLowerName)
                                   .Set("FormatName", v.FormatName)
                                   .Set("ParameterCount", v.ParameterCount));
  }
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("EntityParameterCount", data.EntityParameterCount)
      .Set("MessageProtocolDatas", std::move(methods))
      .Set("ValueObjects", std::move(value_objects));
  // The list is copied so the stored ProjectImports stay as loaded; the two library imports the
  // trait's names need are appended after the project's.
  std::vector<std::string> imports = data.ProjectImports;
  imports.push_back("akka.http.scaladsl.marshallers.sprayjson.SprayJsonSupport");
  imports.push_back("spray.json.{DefaultJsonProtocol, RootJsonFormat}");
  return common::ScalaFile(data.RelativePath, data.PackName, imports, "spray-json-support-trait",
                           kSprayJsonSupportTrait, std::move(record));
}

}  // namespace vantor::scala_service::http
