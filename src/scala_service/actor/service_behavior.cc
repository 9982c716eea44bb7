/*
 * Generates a service's proxy behaviour and one actor per method.
 * ProxyServiceBehaviorData::LoadFrom decides, method by method, which actor each request goes to
 * and whether the proxy must spawn a repository actor. ProxyServiceBehaviorFile turns that into
 * import lines and receive cases. SingleServiceBehaviorFile renders one method's actor from
 * SingleServiceBehaviorData. That actor takes one of three flows (command, get, or another query),
 * sets a 3-second receive timeout, and stops after its first reply or the timeout.
 */
#include "scala_service/actor/service_behavior.h"

#include "codegen/naming.h"
#include "codegen/template_registry.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::actor {
namespace {

namespace expr = dsl::expr;

// The service variant hands commands and gets to the entity's shard region and the other
// queries to the service's repository actor, which the proxy starts; the shard-repository variant
// hands every request to the repository's shard region (a create also to the shard entity's).
constexpr char kProxySection[] = R"(object {{ .FirstUpperName }}ServiceBehavior {
  def apply({{ .Parameters }}): Behavior[Any] = Behaviors.setup { context => {
{{- if .StartsRepository }}
    val {{ .FirstLowerName }}RepositoryActorRef = context.spawn({{ .FirstUpperName }}RepositoryBehavior(), "{{ .FirstLowerName }}Repository")
{{- end }}
    Behaviors.receiveMessage {
{{- range .SingleServiceBehaviorDatas }}
      case {{ .ValueName }}{{ .SingleServiceType }}: {{ .FirstUpperName }}{{ .SingleServiceType }} => {
        val {{ .ValueName }}ActorRef = context.spawnAnonymous({{ .FirstUpperName }}Behavior({{ .Arguments }}))
        {{ .ValueName }}ActorRef ! {{ .ValueName }}{{ .SingleServiceType }}
        Behaviors.same
      }
{{- end }}
    }
  }
  }
}
)";
// In the rendered proxy, each request type spawns a new anonymous actor per request with that
// method's arguments and forwards the request to it. The repository actor is spawned once in
// setup, under a fixed name, so every non-entity request shares it.
VANTOR_BUILTIN_TEMPLATE(kProxySection, "scala/proxy-service-behavior-object-struct",
                        "actors: a service's behaviour handing each request to its method's actor");

// A command asks the entity and waits for its event; a get method asks the entity for its data;
// any other method asks the repository actor with the options it was given.
constexpr char kSingleServiceSection[] = R"(object {{ .FirstUpperName }}Behavior {
  sealed trait InMessage
  sealed trait OutMessage
  final case class PayloadData{{ .PayloadDef }}
  final case class {{ .FirstUpperName }}{{ .SingleServiceType }}(payloadData: PayloadData, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- if .IsCommand }}
  private final case class Adapted{{ .FirstUpperName }}Event(event: {{ .EntityFirstUpperName }}EntityBehavior.{{ .FirstUpperName }}Event, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- else if not .IsGet }}
  private final case class AdaptedFindResult(result: {{ .EntityFirstUpperName }}RepositoryBehavior.FindResult, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- else }}
  private final case class Adapted{{ .FirstUpperName }}Data(data: {{ .EntityFirstUpperName }}EntityBehavior.Get{{ .EntityFirstUpperName }}Data, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- end }}
  private case class TimeOut(replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
  sealed trait {{ .FirstUpperName }}ResultData extends OutMessage
{{- if .IsList }}
  final case class {{ .FirstUpperName }}SuccessData(count: Long, {{ .EntityFirstLowerName }}s: List[{{ ident .EntityFirstUpperName }}]) extends {{ .FirstUpperName }}ResultData
{{- else }}
  final case class {{ .FirstUpperName }}SuccessData({{ ident .EntityFirstLowerName }}: {{ ident .EntityFirstUpperName }}) extends {{ .FirstUpperName }}ResultData
{{- end }}
  final case class {{ .FirstUpperName }}FailData(reason: String) extends {{ .FirstUpperName }}ResultData
{{ if or .IsCommand .IsGet }}
  def apply({{ .EntityFirstLowerName }}ShardRegion: ActorRef[{{ .EntityFirstUpperName }}EntityBehavior.InMessage]): Behavior[InMessage] = Behaviors.setup { context => {
{{- else }}
  def apply({{ .EntityFirstUpperName }}RepositoryActorRef: ActorRef[{{ .EntityFirstUpperName }}RepositoryBehavior.InMessage]): Behavior[InMessage] = Behaviors.setup { context => {
{{- end }}
    Behaviors.receiveMessage {
      case {{ .FirstUpperName }}{{ .SingleServiceType }}(payloadData, replyTo) => {
{{- if .IsCommand }}
        val adapter = context.messageAdapter[{{ .EntityFirstUpperName }}EntityBehavior.{{ .FirstUpperName }}Event](event => Adapted{{ .FirstUpperName }}Event(event, replyTo))
        val entityId = {{ .EntityIdExpression }}
        context.setReceiveTimeout(3.seconds, TimeOut(replyTo))
        {{ .EntityFirstLowerName }}ShardRegion ! {{ .EntityFirstUpperName }}EntityBehavior.{{ .FirstUpperName }}{{ .SingleServiceType }}(
          {{ .EntityFirstLowerName }}Id = entityId,
{{- range .PayloadDatas }}
{{- if not .IsEntityId }}
          {{ ident .FirstLowerName }} = payloadData.{{ ident .FirstLowerName }},
{{- end }}
{{- end }}
          replyTo = adapter,
        )
{{- else if .IsGet }}
        val adapter = context.messageAdapter[{{ .EntityFirstUpperName }}EntityBehavior.Get{{ .EntityFirstUpperName }}Data](data => Adapted{{ .FirstUpperName }}Data(data, replyTo))
        val entityId = {{ .EntityIdExpression }}
        context.setReceiveTimeout(3.seconds, TimeOut(replyTo))
        {{ .EntityFirstLowerName }}ShardRegion ! {{ .EntityFirstUpperName }}EntityBehavior.Get{{ .EntityFirstUpperName }}Query(entityId, adapter)
{{- else }}
        val adapter = context.messageAdapter[{{ .EntityFirstUpperName }}RepositoryBehavior.FindResult](result => AdaptedFindResult(result, replyTo))
        context.setReceiveTimeout(3.seconds, TimeOut(replyTo))
        var queryOptions: Map[String, Any] = Map.empty
{{- range .PayloadDatas }}
{{- if .IsOption }}
        payloadData.{{ ident .FirstLowerName }}.foreach(value => queryOptions += ("{{ str .FirstLowerName }}" -> value))
{{- else }}
        queryOptions += ("{{ str .FirstLowerName }}" -> payloadData.{{ ident .FirstLowerName }})
{{- end }}
{{- end }}
        {{ .EntityFirstUpperName }}RepositoryActorRef ! {{ .EntityFirstUpperName }}RepositoryBehavior.FindQuery(queryOptions, adapter)
{{- end }}
        Behaviors.same
      }
{{- if .IsCommand }}
      case Adapted{{ .FirstUpperName }}Event(event, replyTo) => {
        event match {
          case {{ .EntityFirstUpperName }}EntityBehavior.{{ .FirstUpperName }}SuccessEvent(entity, _) => replyTo ! {{ .FirstUpperName }}SuccessData(entity)
          case {{ .EntityFirstUpperName }}EntityBehavior.{{ .FirstUpperName }}FailEvent(reason) => replyTo ! {{ .FirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- else if not .IsGet }}
      case AdaptedFindResult(result, replyTo) => {
        result match {
{{- if .IsList }}
          case {{ .EntityFirstUpperName }}RepositoryBehavior.FindSuccess(count, entities) => replyTo ! {{ .FirstUpperName }}SuccessData(count, entities)
{{- else }}
          case {{ .EntityFirstUpperName }}RepositoryBehavior.FindSuccess(_, entity :: _) => replyTo ! {{ .FirstUpperName }}SuccessData(entity)
          case {{ .EntityFirstUpperName }}RepositoryBehavior.FindSuccess(_, _) => replyTo ! {{ .FirstUpperName }}FailData("找不到相关资源")
{{- end }}
          case {{ .EntityFirstUpperName }}RepositoryBehavior.FindFailure(reason) => replyTo ! {{ .FirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- else }}
      case Adapted{{ .FirstUpperName }}Data(data, replyTo) => {
        data match {
          case {{ .EntityFirstUpperName }}EntityBehavior.Get{{ .EntityFirstUpperName }}DataSuccess(entity) => replyTo ! {{ .FirstUpperName }}SuccessData(entity)
          case {{ .EntityFirstUpperName }}EntityBehavior.Get{{ .EntityFirstUpperName }}DataFail(reason) => replyTo ! {{ .FirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- end }}
      case TimeOut(replyTo) => {
        replyTo ! {{ .FirstUpperName }}FailData("服务器繁忙")
        Behaviors.stopped
      }
    }
  }
  }
}
)";
// Each flow wraps the reply in an adapter that keeps the caller's replyTo. A command passes each
// payload member except the entity id by name. Another query adds a required member to the options
// always, and an optional one only when set: payload (userId, city = None) gives only userId. A
// single-entity query takes the first entity found and fails with the fixed text when the list is
// empty. With no reply in 3 seconds, TimeOut answers with the busy text.
VANTOR_BUILTIN_TEMPLATE(kSingleServiceSection, "scala/single-service-behavior-object-struct",
                        "actors: one service method's actor, asking the entity or repository");

// The duration import makes `3.seconds` in the template compile.
const std::vector<std::string> kSingleServiceImports = {
    "akka.actor.typed.scaladsl.Behaviors",
    "akka.actor.typed.{ActorRef, Behavior}",
    "scala.concurrent.duration._",
};

// Only an ASCII capital first letter is lowered, e.g. "GetUser" becomes "getUser". An empty or
// already-lower name is returned unchanged.
std::string LowerFirst(std::string name) {
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = name[0] - 'A' + 'a';
  return name;
}

}  // namespace

void ProxyServiceBehaviorData::LoadFrom(const expr::ServiceExpr& service,
                                        const common::Layout& layout,
                                        const std::string& parent_module, bool shard_repository) {
  FirstUpperName = codegen::CamelCase(service.Name, true);
  FirstLowerName = service.Name;
  // The proxy goes into the application package under the parent module, not into the actor
  // folders.
  PackName = ApplicationPackage(layout, parent_module);
  RelativePath = ApplicationPath(layout, parent_module, FirstUpperName + "ServiceBehavior.scala");
  const std::string repository_package =
      layout.Package("actor.behaviors.infrastructure.repository");
  // These names serve both as the proxy's apply parameters and as the arguments passed to method
  // actors, so the two must match.
  const std::string shard_region = FirstLowerName + "ShardRegion";
  const std::string repository = FirstLowerName + "RepositoryActorRef";
  const std::string repository_region = FirstLowerName + "RepositoryShardRegion";
  if (shard_repository) {
    // In the shard variant, the entity region type and its import use EntityEntityBehavior, and
    // the domain package without the parent module.
    Parameters = "entityShardRegion: ActorRef[EntityEntityBehavior.InMessage], " +
                 repository_region + ": ActorRef[Shard" + FirstUpperName +
                 "RepositoryBehavior.InMessage]";
    ProjectImports = {layout.Package("actor.behaviors.domain") + ".EntityEntityBehavior",
                      repository_package + ".Shard" + FirstUpperName + "RepositoryBehavior"};
  } else {
    Parameters = shard_region + ": ActorRef[" + FirstUpperName + "EntityBehavior.InMessage]";
    ProjectImports = {layout.Package(common::WithModule("actor.behaviors.domain", parent_module)) +
                      "." + FirstUpperName + "EntityBehavior"};
  }
  // Both are reset so that a second LoadFrom does not keep the earlier methods or flag.
  StartsRepository = false;
  SingleServiceBehaviorDatas.clear();
  for (const expr::MethodExpr* method : service.Methods) {
    // Detection uses exact names: for service "user", only "createUser" is a create and only
    // "getUser" goes to the entity as a query. Every command goes to the entity too.
    const bool is_create = method->Name == "create" + FirstUpperName;
    const bool by_entity = method->Type == "command" || method->Name == "get" + FirstUpperName;
    std::string arguments;
    if (shard_repository) {
      // In the shard variant, the create method gets both regions and every other method only the
      // repository region; StartsRepository stays false.
      arguments = is_create ? "entityShardRegion, " + repository_region : repository_region;
    } else {
      arguments = by_entity ? shard_region : repository;
      // A single method that does not go through the entity is enough to make the proxy spawn the
      // repository.
      StartsRepository = StartsRepository || !by_entity;
    }
    // The fields are the class stem, the raw method name, the request type suffix, the value name
    // and the arguments. For getUser on service user, that is GetUser, getUser, the method type
    // name, getUser and userShardRegion.
    SingleServiceBehaviorDatas.push_back({codegen::CamelCase(method->Name, true), method->Name,
                                          common::MethodTypeName(*method), LowerFirst(method->Name),
                                          arguments});
  }
  // The repository import is added only when the proxy spawns it, so a service with only commands
  // and gets does not import it.
  if (StartsRepository) {
    ProjectImports.push_back(repository_package + "." + FirstUpperName + "RepositoryBehavior");
  }
}

codegen::File ProxyServiceBehaviorFile(const ProxyServiceBehaviorData& data) {
  // Each inbound message class is imported from the behaviour that handles it.
  std::vector<std::string> imports = data.ProjectImports;
  imports.push_back("akka.actor.typed.scaladsl.Behaviors");
  imports.push_back("akka.actor.typed.{ActorRef, Behavior}");
  codegen::List methods;
  for (const ProxySingleServiceData& m : data.SingleServiceBehaviorDatas) {
    // This imports e.g. <pack>.GetUserBehavior.GetUser plus the type suffix from the application
    // package, where the method actors live.
    imports.push_back(data.PackName + "." + m.FirstUpperName + "Behavior." + m.FirstUpperName +
                      m.SingleServiceType);
    methods.emplace_back(codegen::Record()
                             .Set("FirstUpperName", m.FirstUpperName)
                             .Set("FirstLowerName", m.FirstLowerName)
                             .Set("SingleServiceType", m.SingleServiceType)
                             .Set("ValueName", m.ValueName)
                             .Set("Arguments", m.Arguments));
  }
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("PackName", data.PackName)
      .Set("RelativePath", data.RelativePath)
      .Set("Parameters", data.Parameters)
      .Set("StartsRepository", data.StartsRepository)
      .Set("SingleServiceBehaviorDatas", std::move(methods));
  return common::ScalaFile(data.RelativePath, data.PackName, imports,
                           "proxy-service-behavior-object-struct", kProxySection,
                           std::move(record));
}

codegen::File SingleServiceBehaviorFile(const SingleServiceBehaviorData& data) {
  std::vector<std::string> imports = data.ProjectImports;
  // Commands and gets import the entity behaviour, and other queries the repository, matching the
  // apply parameter the template picks with the same IsCommand and IsGet test.
  imports.push_back(data.IsCommand || data.IsGet ? data.EntityBehaviorImport
                                                 : data.RepositoryImport);
  imports.insert(imports.end(), kSingleServiceImports.begin(), kSingleServiceImports.end());
  // ToRecord supplies every field the template reads, including the payload list and the flow
  // flags.
  return common::ScalaFile(data.RelativePath, data.PackName, imports,
                           "single-service-behavior-object-struct", kSingleServiceSection,
                           data.ToRecord());
}

}  // namespace vantor::scala_service::actor
