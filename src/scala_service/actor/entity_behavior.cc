/*
 * Generates, for one service and its entity schema, a Scala file holding an Akka event-sourced,
 * cluster-sharded entity behaviour. LoadFrom turns the service's methods into MessageProtocolData
 * rows. It flags create, update, remove and get by their exact names and commands by method type,
 * and it works out the id type, the package, the path and the construction that a create event
 * rebuilds. DomainEntityBehaviorFile copies that data into a Record whose keys the registered
 * template reads, then renders it with the project's imports and the fixed imports. LoadFrom must
 * run first, because the file function only copies what it filled in.
 */
#include "scala_service/actor/entity_behavior.h"

#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "codegen/scala/types.h"
#include "codegen/template_registry.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::actor {
namespace {

namespace expr = dsl::expr;

// The Scala and Akka imports that the template's types need (Behaviors, EventSourcedBehavior,
// ClusterSharding, RetentionCriteria and others). DomainEntityBehaviorFile appends them after the
// project's own imports.
const std::vector<std::string>& Imports() {
  // A function-local static, built on the first call; every call returns the same vector.
  static const std::vector<std::string> imports = {
      "scala.concurrent.duration._",
      "akka.actor.typed.scaladsl.{ActorContext, Behaviors}",
      "akka.actor.typed.{ActorRef, ActorSystem, Behavior, SupervisorStrategy}",
      "akka.cluster.sharding.typed.{ClusterShardingSettings, HashCodeNoEnvelopeMessageExtractor}",
      "akka.cluster.sharding.typed.scaladsl.{ClusterSharding, Entity, EntityTypeKey}",
      "akka.persistence.typed.{PersistenceId, RecoveryCompleted}",
      "akka.persistence.typed.scaladsl.{Effect, EventSourcedBehavior, RetentionCriteria}",
  };
  return imports;
}

// Notes on the shape of the generated code:
// - Commands are matched by type (`case command: XCommand`) and read through their members:
//   binding members in a constructor pattern would turn a name written in backticks into a
//   comparison with a value of that name instead of a new variable. For the same reason states
//   are taken apart with fixed binders (`Created(entity)`).
// - Queries all reply to ActorRef[GetEData], so every query answers with GetEDataSuccess or
//   GetEDataFail, whatever the query is called.
// - Domain events list their members in the payload's order and end with occurredOn; the create
//   command has no change method on the entity (the entity is built from its event), and the
//   update command's change method is called `update`.
// - Description text goes only into plain string literals, through `str`.
constexpr char kEntityBehaviorSection[] = R"(object {{ .FirstUpperName }}EntityBehavior {

  sealed trait InMessage extends JacksonCborSerializable {
    def {{ .FirstLowerName }}Id: {{ .IdType }}
  }

  sealed trait OutMessage extends JacksonCborSerializable

  sealed trait PersistentEvent extends JacksonCborSerializable

  sealed trait State extends JacksonCborSerializable {
    def applyCommand(cmd: InMessage, context: ActorContext[InMessage]): Effect[PersistentEvent, State]

    def applyEvent(event: PersistentEvent): State
  }
{{- range .MessageProtocolDatas }}

  final case class {{ .FirstUpperName }}{{ .ProtocolTypeFirstUpperName }}(
{{- range .ParameterDefs }}
    {{ ident .FirstLowerName }}: {{ if .IsOption }}Option[{{ .TypeFirstUpperName }}]{{ else }}{{ .TypeFirstUpperName }}{{ end }},
{{- end }}
    replyTo: ActorRef[{{ if .IsCommand }}{{ .FirstUpperName }}Event{{ else }}Get{{ $.FirstUpperName }}Data{{ end }}]) extends InMessage
{{- end }}

  final case object GracefulStop extends InMessage {
    override def {{ .FirstLowerName }}Id: {{ .IdType }} = {{ .IdZero }}
  }
{{- range .MessageProtocolDatas }}
{{- if .IsCommand }}

  sealed trait {{ .FirstUpperName }}Event extends OutMessage

  final case class {{ .FirstUpperName }}SuccessEvent({{ ident $.FirstLowerName }}: {{ ident $.FirstUpperName }}, had{{ .FirstUpperName }}: Had{{ .FirstUpperName }}) extends {{ .FirstUpperName }}Event

  final case class {{ .FirstUpperName }}FailEvent(reason: String) extends {{ .FirstUpperName }}Event
{{- end }}
{{- end }}

  sealed trait Get{{ .FirstUpperName }}Data extends OutMessage

  final case class Get{{ .FirstUpperName }}DataSuccess({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}) extends Get{{ .FirstUpperName }}Data

  final case class Get{{ .FirstUpperName }}DataFail(reason: String) extends Get{{ .FirstUpperName }}Data
{{- range .MessageProtocolDatas }}
{{- if .IsCommand }}

  final case class Had{{ .FirstUpperName }}PersistentEvent(had{{ .FirstUpperName }}: Had{{ .FirstUpperName }}) extends PersistentEvent
{{- end }}
{{- end }}

  final case class UnCreated() extends State {
    import org.joda.time.DateTime

    override def applyCommand(cmd: InMessage, context: ActorContext[InMessage]): Effect[PersistentEvent, State] =
      cmd match {
{{- range $m := .MessageProtocolDatas }}
{{- if and .IsCommand .IsCreate }}
        case command: {{ .FirstUpperName }}Command =>
          val had{{ .FirstUpperName }} = Had{{ .FirstUpperName }}(
{{- range .ParameterDefs }}
            {{ ident .FirstLowerName }} = command.{{ ident .FirstLowerName }},
{{- end }}
            occurredOn = DateTime.now().toString("yyyy-MM-dd HH:mm:ss"))
          Effect
            .persist(Had{{ .FirstUpperName }}PersistentEvent(had{{ .FirstUpperName }}))
            .thenReply(command.replyTo) {
              case Created(entity) => {{ .FirstUpperName }}SuccessEvent(entity, had{{ .FirstUpperName }})
              case _ => {{ .FirstUpperName }}FailEvent("创建{{ str $.EntityDescription }}失败，无效的状态转换")
            }
{{- else if .IsCommand }}
        case command: {{ .FirstUpperName }}Command =>
          Effect.none.thenRun { _ =>
            command.replyTo ! {{ .FirstUpperName }}FailEvent("{{ str $.EntityDescription }}不存在")
            context.self ! GracefulStop
          }
{{- else }}
        case query: {{ .FirstUpperName }}{{ .ProtocolTypeFirstUpperName }} =>
          Effect.none.thenRun { _ =>
            query.replyTo ! Get{{ $.FirstUpperName }}DataFail("{{ str $.EntityDescription }}不存在")
            context.self ! GracefulStop
          }
{{- end }}
{{- end }}
        case GracefulStop => Effect.stop()
      }

    override def applyEvent(event: PersistentEvent): State =
      event match {
{{- range $m := .MessageProtocolDatas }}
{{- if and .IsCommand .IsCreate }}
        case Had{{ .FirstUpperName }}PersistentEvent(had{{ .FirstUpperName }}) =>
          Created({{ .EntityConstruction }})
{{- end }}
{{- end }}
        case _ => UnCreated()
      }
  }

  final case class Created({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}) extends State {
    import org.joda.time.DateTime

    override def applyCommand(cmd: InMessage, context: ActorContext[InMessage]): Effect[PersistentEvent, State] =
      cmd match {
{{- range .MessageProtocolDatas }}
{{- if not .IsCommand }}
        case query: {{ .FirstUpperName }}{{ .ProtocolTypeFirstUpperName }} =>
          Effect.reply(query.replyTo)(Get{{ $.FirstUpperName }}DataSuccess({{ ident $.FirstLowerName }}))
{{- else if .IsCreate }}
        case command: {{ .FirstUpperName }}Command =>
          Effect.reply(command.replyTo)({{ .FirstUpperName }}FailEvent("{{ str $.EntityDescription }}已经存在"))
{{- else if or .IsUpdate .IsRemove }}
        case command: {{ .FirstUpperName }}Command =>
          val had{{ .FirstUpperName }} = Had{{ .FirstUpperName }}(
{{- range .ParameterDefs }}
            {{ ident .FirstLowerName }} = command.{{ ident .FirstLowerName }},
{{- end }}
            occurredOn = DateTime.now().toString("yyyy-MM-dd HH:mm:ss"))
          Effect
            .persist(Had{{ .FirstUpperName }}PersistentEvent(had{{ .FirstUpperName }}))
            .thenReply(command.replyTo) {
{{- if .IsUpdate }}
              case Created(entity) => {{ .FirstUpperName }}SuccessEvent(entity, had{{ .FirstUpperName }})
              case _ => {{ .FirstUpperName }}FailEvent("更新{{ str $.EntityDescription }}失败，无效的状态转换")
{{- else }}
              case Deleted(entity) =>
                context.self ! GracefulStop
                {{ .FirstUpperName }}SuccessEvent(entity, had{{ .FirstUpperName }})
              case _ => {{ .FirstUpperName }}FailEvent("移除{{ str $.EntityDescription }}失败，无效的状态转换")
{{- end }}
            }
{{- else }}
        case command: {{ .FirstUpperName }}Command =>
          val had{{ .FirstUpperName }} = Had{{ .FirstUpperName }}(
{{- range .ParameterDefs }}
            command.{{ ident .FirstLowerName }},
{{- end }}
            DateTime.now().toString("yyyy-MM-dd HH:mm:ss"))
          Effect
            .persist(Had{{ .FirstUpperName }}PersistentEvent(had{{ .FirstUpperName }}))
            .thenReply(command.replyTo) {
              case Created(entity) => {{ .FirstUpperName }}SuccessEvent(entity, had{{ .FirstUpperName }})
              case _ => {{ .FirstUpperName }}FailEvent("无效的状态转换")
            }
{{- end }}
{{- end }}
        case GracefulStop => Effect.stop()
      }

    override def applyEvent(event: PersistentEvent): State =
      event match {
{{- range $m := .MessageProtocolDatas }}
{{- if and .IsCommand .IsRemove }}
        case _: Had{{ .FirstUpperName }}PersistentEvent => Deleted({{ ident $.FirstLowerName }})
{{- else if and .IsCommand (not .IsCreate) }}
        case Had{{ .FirstUpperName }}PersistentEvent(had{{ .FirstUpperName }}) =>
          Created({{ ident $.FirstLowerName }}.{{ ident .EntityMethodName }}(
{{- range $i, $p := .ParameterDefs }}{{ if $i }}, {{ end }}had{{ $m.FirstUpperName }}.{{ ident $p.FirstLowerName }}{{ end }}))
{{- end }}
{{- end }}
        case _ => Created({{ ident .FirstLowerName }})
      }
  }

  final case class Deleted({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}) extends State {
    override def applyCommand(cmd: InMessage, context: ActorContext[InMessage]): Effect[PersistentEvent, State] =
      cmd match {
{{- range .MessageProtocolDatas }}
{{- if .IsCommand }}
        case command: {{ .FirstUpperName }}Command =>
          Effect.none.thenRun { _ =>
            command.replyTo ! {{ .FirstUpperName }}FailEvent("{{ str $.EntityDescription }}不存在")
            context.self ! GracefulStop
          }
{{- else }}
        case query: {{ .FirstUpperName }}{{ .ProtocolTypeFirstUpperName }} =>
          Effect.none.thenRun { _ =>
            query.replyTo ! Get{{ $.FirstUpperName }}DataFail("{{ str $.EntityDescription }}不存在")
            context.self ! GracefulStop
          }
{{- end }}
{{- end }}
        case GracefulStop => Effect.stop()
      }

    override def applyEvent(event: PersistentEvent): State = Deleted({{ ident .FirstLowerName }})
  }

  val EntityKey: EntityTypeKey[InMessage] = EntityTypeKey[InMessage]("{{ .FirstUpperName }}")

  def apply(shard: ActorRef[ClusterSharding.ShardCommand], entityId: String): Behavior[InMessage] =
    Behaviors.setup { context =>
      val parallelism = EventProcessorSettings(context.system).parallelism
      val n = math.abs(entityId.hashCode % parallelism)
      EventSourcedBehavior[InMessage, PersistentEvent, State](
        persistenceId = PersistenceId(EntityKey.name, entityId),
        emptyState = UnCreated(),
        commandHandler = (state, cmd) => state.applyCommand(cmd, context),
        eventHandler = (state, event) => state.applyEvent(event))
        .withTagger {
{{- range .MessageProtocolDatas }}
{{- if .IsCommand }}
          case _: Had{{ .FirstUpperName }}PersistentEvent => Set("{{ $.SnakeCaseName }}-{{ .SnakeCaseName }}", s"{{ $.SnakeCaseName }}-event-$n")
{{- end }}
{{- end }}
          case _ => Set.empty
        }
        .withRetention(RetentionCriteria.snapshotEvery(numberOfEvents = 100, keepNSnapshots = 2))
        .onPersistFailure(SupervisorStrategy.restartWithBackoff(200.millis, 5.seconds, 0.1))
        .receiveSignal {
          case (state, RecoveryCompleted) =>
            context.log.info(s"$state recovery completed")
        }
    }

  def initShardRegion(system: ActorSystem[_]): ActorRef[InMessage] =
    ClusterSharding(system).init(
      Entity(EntityKey)(entityContext => {{ .FirstUpperName }}EntityBehavior(entityContext.shard, entityContext.entityId))
        .withSettings(ClusterShardingSettings(system).withRememberEntities(true))
        .withMessageExtractor(new HashCodeNoEnvelopeMessageExtractor[InMessage](numberOfShards = 30) {
          override def entityId(message: InMessage): String = message.{{ .FirstLowerName }}Id.toString
        })
        .withStopMessage(GracefulStop))
}
)";
// Registers the template under this name. The generated object has three states. UnCreated accepts
// only create commands. Created answers queries, refuses a second create and persists every other
// command. Deleted is reached through a remove event and fails every message. Each refusal outside
// Created, and each successful remove, sends GracefulStop to the actor itself. The fields the
// template reads must match the keys that DomainEntityBehaviorFile sets.
VANTOR_BUILTIN_TEMPLATE(
    kEntityBehaviorSection, "scala/domain-entity-behavior-object-struct",
    "actors: an entity's event-sourced behaviour with its commands, events and state");

// Snake case with "-" between the words: the form tags are written in.
std::string KebabCase(const std::string& name) {
  // Word splitting is left to codegen::SnakeCase. If SnakeCase turns "orderItem" into
  // "order_item", this returns "order-item", and the tagger would then tag a "createOrderItem"
  // event as "order-item-create-order-item".
  std::string snake = codegen::SnakeCase(name);
  // Replaces underscores in place and leaves every other character as SnakeCase wrote it.
  for (char& c : snake) {
    if (c == '_') c = '-';
  }
  return snake;
}

}  // namespace

// Assigns most fields, but appends to MessageProtocolDatas, so calling it twice on the same object
// repeats the messages.
void DomainEntityBehaviorData::LoadFrom(expr::RootExpr& root, const expr::ServiceExpr& service,
                                        const expr::SchemaExpr& schema,
                                        const common::Layout& layout,
                                        const std::string& parent_module) {
  FirstUpperName = codegen::CamelCase(service.Name, true);
  // The service name as written, not lowered. The id member name and the state's entity field are
  // built from it.
  FirstLowerName = service.Name;
  SnakeCaseName = KebabCase(service.Name);
  EntityDescription = common::SchemaDescription(schema);
  // The package and the path come from the same tail, so the Scala package and the folder stay in
  // step. A service "order" gives the file OrderEntityBehavior.scala.
  const std::string tail = common::WithModule("actor.behaviors.domain", parent_module);
  PackName = layout.Package(tail);
  RelativePath = layout.Path(tail, FirstUpperName + "EntityBehavior.scala");

  // The capitalised service name. The checks below therefore match only names such as
  // "createOrder" for service "order"; "createOrders" or "newOrder" is an ordinary method.
  const std::string& svc = FirstUpperName;
  // The id member that the InMessage trait and the messages use, e.g. "orderId". The sharding
  // extractor routes each message by this member's toString.
  const std::string entity_id = FirstLowerName + "Id";
  IdType = common::IdType(root, service);
  // GracefulStop carries no entity but must still implement the trait's id member, so the template
  // gives it this zero value of the id type.
  IdZero = common::ZeroValue(IdType);
  // The domain class import, plus the common package's EventProcessorSettings and
  // JacksonCborSerializable, which the template's apply and its sealed traits use.
  ProjectImports = {
      common::DomainImport(layout, schema.Name()),
      layout.Package("common") + ".{EventProcessorSettings, JacksonCborSerializable}"};
  const expr::Object& entity = common::SchemaObject(schema, "实体行为");
  // The entity's own member that holds its id, which may be named differently from entity_id. It
  // is empty when the entity has none, and then no id member is added to the create construction.
  const std::string entity_id_member = common::EntityIdMember(entity, FirstLowerName);
  // One message per method, in the service's order.
  for (const expr::MethodExpr* method : service.Methods) {
    MessageProtocolData message;
    message.FirstUpperName = codegen::CamelCase(method->Name, true);
    message.FirstLowerName = method->Name;
    message.SnakeCaseName = KebabCase(method->Name);
    message.ProtocolTypeFirstUpperName = common::MethodTypeName(*method);
    message.IsCreate = method->Name == "create" + svc;
    message.IsUpdate = method->Name == "update" + svc;
    message.IsRemove = method->Name == "remove" + svc;
    message.IsGet = method->Name == "get" + svc;
    // A method whose type is not "command" becomes a query. It replies with the Get data messages
    // and has no event, tag or state change.
    message.IsCommand = method->Type == "command";
    // The domain model names the update method's change method `update`.
    message.EntityMethodName = message.IsUpdate ? "update" : method->Name;
    const expr::Object* flat = common::FlatPayload(root, *method);
    // Every message names its entity: a create whose payload has no id gets the one the service
    // made up. Members are typed as the domain events type them.
    if (flat->Attribute(entity_id) == nullptr && (message.IsCreate || message.IsRemove)) {
      message.ParameterDefs.push_back({entity_id, IdType, false});
    }
    for (const expr::NamedAttributeExpr& member : *flat) {
      // Every parameter made here has IsOption false, so the type text comes only from
      // FlatMemberType, which depends on whether the message is the update.
      message.ParameterDefs.push_back(
          {member.Name, common::FlatMemberType(member, message.IsUpdate, entity_id), false});
    }
    // Only a create needs EntityConstruction. UnCreated's event handler rebuilds the entity from
    // the create event's members, while other commands call a method on the existing entity.
    if (message.IsCreate) {
      std::map<std::string, common::Given> given;
      // Members are read from the binder the template gives the event. For method "createOrder"
      // and parameter "name", given["name"] becomes "hadCreateOrder.name" with that parameter's
      // type.
      const std::string had = "had" + message.FirstUpperName + ".";
      for (const ParameterDef& p : message.ParameterDefs) {
        given[p.FirstLowerName] = {had + codegen::scala::Ident(p.FirstLowerName),
                                   p.TypeFirstUpperName};
      }
      // An entity id member that no same-named parameter has filled is taken from the event's
      // entity_id member. Every create has that member, since it is added above when the payload
      // lacks it: entity member "id" gets "hadCreateOrder.orderId".
      if (!entity_id_member.empty() && !given.count(entity_id_member)) {
        given[entity_id_member] = {had + codegen::scala::Ident(entity_id), IdType};
      }
      // The indent string is handed over for laying out the construction's lines inside the
      // template's Created(...).
      message.EntityConstruction = common::EntityConstruction(codegen::scala::Ident(FirstUpperName),
                                                              entity, given, "            ");
    }
    // A list method gets no protocol message, so no case class, handler case or tag is generated
    // for it.
    if (method->Name == "list" + svc) continue;
    MessageProtocolDatas.push_back(std::move(message));
  }
}

// Copies the loaded data into the nested Record the template ranges over: one record per message,
// each with its own list of parameter records, all under MessageProtocolDatas.
codegen::File DomainEntityBehaviorFile(const DomainEntityBehaviorData& data) {
  codegen::List messages;
  for (const MessageProtocolData& m : data.MessageProtocolDatas) {
    codegen::List params;
    for (const ParameterDef& p : m.ParameterDefs) {
      // Keys must be spelt exactly as the template's fields are: .FirstLowerName,
      // .TypeFirstUpperName, .IsOption.
      params.emplace_back(codegen::Record()
                              .Set("FirstLowerName", p.FirstLowerName)
                              .Set("TypeFirstUpperName", p.TypeFirstUpperName)
                              .Set("IsOption", p.IsOption));
    }
    // SnakeCaseName feeds the tags. EntityMethodName feeds the method call in Created's event
    // handler, and EntityConstruction feeds UnCreated's.
    messages.emplace_back(codegen::Record()
                              .Set("FirstUpperName", m.FirstUpperName)
                              .Set("FirstLowerName", m.FirstLowerName)
                              .Set("SnakeCaseName", m.SnakeCaseName)
                              .Set("ProtocolTypeFirstUpperName", m.ProtocolTypeFirstUpperName)
                              .Set("IsCreate", m.IsCreate)
                              .Set("IsUpdate", m.IsUpdate)
                              .Set("IsRemove", m.IsRemove)
                              .Set("IsGet", m.IsGet)
                              .Set("IsCommand", m.IsCommand)
                              .Set("EntityMethodName", m.EntityMethodName)
                              .Set("EntityConstruction", m.EntityConstruction)
                              .Set("ParameterDefs", std::move(params)));
  }
  codegen::Record record;
  // IdType and IdZero feed the InMessage trait and GracefulStop. EntityDescription goes into the
  // failure messages through str, and FirstLowerName names the id member and the state's entity
  // field.
  record.Set("FirstUpperName", data.FirstUpperName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("SnakeCaseName", data.SnakeCaseName)
      .Set("PackName", data.PackName)
      .Set("RelativePath", data.RelativePath)
      .Set("EntityDescription", data.EntityDescription)
      .Set("IdType", data.IdType)
      .Set("IdZero", data.IdZero)
      .Set("MessageProtocolDatas", std::move(messages));
  // Project imports come first, then the fixed Akka imports. The data's list is copied, so the
  // same data can be rendered again.
  std::vector<std::string> imports = data.ProjectImports;
  imports.insert(imports.end(), Imports().begin(), Imports().end());
  // ScalaFile is given the path, the package, the imports, the template's name and section text,
  // and the record that fills it.
  return common::ScalaFile(data.RelativePath, data.PackName, imports,
                           "domain-entity-behavior-object-struct", kEntityBehaviorSection,
                           std::move(record));
}

}  // namespace vantor::scala_service::actor
