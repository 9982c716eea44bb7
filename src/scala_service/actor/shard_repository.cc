/*
 * Generates the Scala for the shard-repository variant: one sharded, event-sourced repository
 * actor per service, and for each method a per-request actor that talks to it. LoadFrom turns a
 * service and its schema into names, paths, imports and the Scala condition texts the repository
 * template splices in. ShardRepositoryBehaviorFile copies those fields into a Record and renders
 * the repository template with the fixed Akka imports. ShardRepositorySingleServiceBehaviorFile
 * renders the per-method template from the data's own record, after adding the shard-entity and
 * repository imports to the project imports.
 */
#include "scala_service/actor/shard_repository.h"

#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "codegen/template_registry.h"
#include "dsl/expr/schema.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::actor {
namespace {

namespace expr = dsl::expr;

// The repository keeps every entity of the service in one event-sourced actor, keyed by id; names
// are unique among them. A repository that holds nothing was never meant to be addressed (its
// shard entity was not set up), so it refuses and stops rather than answer "not found".
constexpr char kShardRepositorySection[] = R"(object Shard{{ .FirstUpperName }}RepositoryBehavior {
  sealed trait InMessage extends JacksonCborSerializable {
    def entityId: String
  }
  sealed trait OutMessage extends JacksonCborSerializable
  sealed trait PersistentEvent extends JacksonCborSerializable
  sealed trait State extends JacksonCborSerializable {
    def applyCommand(cmd: InMessage): Effect[PersistentEvent, State]

    def applyEvent(event: PersistentEvent): State
  }

  final case class AddCommand(entityId: String, {{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}, replyTo: ActorRef[AddResult]) extends InMessage
  sealed trait AddResult extends OutMessage
  final case class AddSuccess({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}) extends AddResult
  final case class AddFailure(reason: String) extends AddResult

  final case class UpdateCommand(entityId: String, {{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}, replyTo: ActorRef[UpdateResult]) extends InMessage
  sealed trait UpdateResult extends OutMessage
  final case class UpdateSuccess({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}) extends UpdateResult
  final case class UpdateFailure(reason: String) extends UpdateResult

  final case class RemoveCommand(entityId: String, {{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}, replyTo: ActorRef[RemoveResult]) extends InMessage
  sealed trait RemoveResult extends OutMessage
  final case class RemoveSuccess({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}) extends RemoveResult
  final case class RemoveFailure(reason: String) extends RemoveResult

  final case class FindOneQuery(entityId: String, {{ .FirstLowerName }}Id: String, replyTo: ActorRef[FindOneResult]) extends InMessage
  sealed trait FindOneResult extends OutMessage
  final case class FindOneSuccess({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}) extends FindOneResult
  final case class FindOneFailure(reason: String) extends FindOneResult

  final case class FindQuery(entityId: String, offset: Option[Int] = None, limit: Option[Int] = None, replyTo: ActorRef[FindResult]) extends InMessage
  sealed trait FindResult extends OutMessage
  final case class FindSuccess(count: Long = 0, {{ .FirstLowerName }}s: List[{{ ident .FirstUpperName }}] = List.empty) extends FindResult
  final case class FindFailure(reason: String) extends FindResult

  final case object GracefulStop extends InMessage {
    def entityId: String = ""
  }

  final case class {{ .FirstUpperName }}AddedPersistentEvent({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}, occurredOn: String) extends PersistentEvent
  final case class {{ .FirstUpperName }}UpdatedPersistentEvent({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}, occurredOn: String) extends PersistentEvent
  final case class {{ .FirstUpperName }}RemovedPersistentEvent({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}, occurredOn: String) extends PersistentEvent

  final case class Storage({{ .FirstLowerName }}s: Map[String, {{ ident .FirstUpperName }}]) extends State {
    import org.joda.time.DateTime

    override def applyCommand(cmd: InMessage): Effect[PersistentEvent, State] = cmd match {
      case AddCommand(_, entity, replyTo) =>
        if ({{ .NameTaken }}) {
          Effect.reply(replyTo)(AddFailure("{{ str .EntityDescription }}[" + {{ .NameText }} + "]已经存在"))
        } else {
          val occurredOn = DateTime.now().toString("yyyy-MM-dd HH:mm:ss")
          Effect.persist({{ .FirstUpperName }}AddedPersistentEvent(entity, occurredOn)).thenReply(replyTo)(_ => AddSuccess(entity))
        }
      case UpdateCommand(_, entity, replyTo) =>
        if ({{ .FirstLowerName }}s.isEmpty) {
          Effect.stop().thenReply(replyTo)(_ => UpdateFailure("无效的{{ str .EntityDescription }}操作"))
        } else if ({{ .FirstLowerName }}s.contains({{ .EntityId }})) {
          if ({{ .NameTakenByOther }}) {
            Effect.reply(replyTo)(UpdateFailure("{{ str .EntityDescription }}[" + {{ .NameText }} + "]已经存在"))
          } else {
            val occurredOn = DateTime.now().toString("yyyy-MM-dd HH:mm:ss")
            Effect.persist({{ .FirstUpperName }}UpdatedPersistentEvent(entity, occurredOn)).thenReply(replyTo)(_ => UpdateSuccess(entity))
          }
        } else {
          Effect.reply(replyTo)(UpdateFailure("{{ str .EntityDescription }}不存在"))
        }
      case RemoveCommand(_, entity, replyTo) =>
        if ({{ .FirstLowerName }}s.isEmpty) {
          Effect.stop().thenReply(replyTo)(_ => RemoveFailure("无效的{{ str .EntityDescription }}操作"))
        } else if ({{ .FirstLowerName }}s.contains({{ .EntityId }})) {
          val occurredOn = DateTime.now().toString("yyyy-MM-dd HH:mm:ss")
          Effect.persist({{ .FirstUpperName }}RemovedPersistentEvent(entity, occurredOn)).thenReply(replyTo)(_ => RemoveSuccess(entity))
        } else {
          Effect.reply(replyTo)(RemoveFailure("{{ str .EntityDescription }}不存在"))
        }
      case FindOneQuery(_, id, replyTo) =>
        if ({{ .FirstLowerName }}s.isEmpty) {
          Effect.stop().thenReply(replyTo)(_ => FindOneFailure("无效的{{ str .EntityDescription }}操作"))
        } else {
          {{ .FirstLowerName }}s.get(id) match {
            case Some(entity) => Effect.reply(replyTo)(FindOneSuccess(entity))
            case None => Effect.reply(replyTo)(FindOneFailure("{{ str .EntityDescription }}不存在"))
          }
        }
      case FindQuery(_, offset, limit, replyTo) =>
        if ({{ .FirstLowerName }}s.isEmpty) {
          Effect.stop().thenReply(replyTo)(_ => FindFailure("无效的{{ str .EntityDescription }}操作"))
        } else {
          val count = {{ .FirstLowerName }}s.size.toLong
          val all = {{ .FirstLowerName }}s.values.toList
          val entities = if (offset.isDefined || limit.isDefined) all.drop(offset.getOrElse(0)).take(limit.getOrElse(20)) else all
          Effect.reply(replyTo)(FindSuccess(count, entities))
        }
      case GracefulStop => Effect.stop()
      case _ => Effect.stop()
    }

    override def applyEvent(event: PersistentEvent): State = event match {
      case {{ .FirstUpperName }}AddedPersistentEvent(entity, _) => copy({{ .FirstLowerName }}s = {{ .FirstLowerName }}s + ({{ .EntityId }} -> entity))
      case {{ .FirstUpperName }}UpdatedPersistentEvent(entity, _) => copy({{ .FirstLowerName }}s = {{ .FirstLowerName }}s + ({{ .EntityId }} -> entity))
      case {{ .FirstUpperName }}RemovedPersistentEvent(entity, _) => copy({{ .FirstLowerName }}s = {{ .FirstLowerName }}s - {{ .EntityId }})
    }
  }

  val EntityKey: EntityTypeKey[InMessage] = EntityTypeKey[InMessage]("{{ .FirstUpperName }}Repository")

  def apply(shard: ActorRef[ClusterSharding.ShardCommand], entityId: String): Behavior[InMessage] = Behaviors.setup { context =>
    val parallelism = 3
    val n = math.abs(entityId.hashCode % parallelism)
    EventSourcedBehavior[InMessage, PersistentEvent, State](
      persistenceId = PersistenceId(EntityKey.name, entityId),
      emptyState = Storage(Map.empty),
      commandHandler = (state, cmd) => state.applyCommand(cmd),
      eventHandler = (state, event) => state.applyEvent(event),
    ).withTagger {
      case _: {{ .FirstUpperName }}AddedPersistentEvent => Set("{{ str .SnakeCaseName }}-repository-add", "{{ str .SnakeCaseName }}-repository-" + n, "{{ str .SnakeCaseName }}-repository-event")
      case _: {{ .FirstUpperName }}UpdatedPersistentEvent => Set("{{ str .SnakeCaseName }}-repository-update", "{{ str .SnakeCaseName }}-repository-" + n, "{{ str .SnakeCaseName }}-repository-event")
      case _: {{ .FirstUpperName }}RemovedPersistentEvent => Set("{{ str .SnakeCaseName }}-repository-remove", "{{ str .SnakeCaseName }}-repository-" + n, "{{ str .SnakeCaseName }}-repository-event")
    }.withRetention(RetentionCriteria.snapshotEvery(numberOfEvents = 100, keepNSnapshots = 2))
      .onPersistFailure(SupervisorStrategy.restartWithBackoff(200.millis, 5.seconds, 0.1))
      .receiveSignal {
        case (state, RecoveryCompleted) => context.log.info(state.toString + " recovery completed")
      }
  }

  def initShardRegion(system: ActorSystem[_]): ActorRef[InMessage] = {
    ClusterSharding(system).init(
      Entity(EntityKey)(entityContext => Shard{{ .FirstUpperName }}RepositoryBehavior(entityContext.shard, entityContext.entityId))
        .withSettings(ClusterShardingSettings(system).withRememberEntities(true))
        .withMessageExtractor(new HashCodeNoEnvelopeMessageExtractor[InMessage](numberOfShards = 30) {
          override def entityId(message: InMessage): String = message.entityId
        })
        .withStopMessage(GracefulStop)
    )
  }
}
)";
// Registers the repository template under a name with a one-line description. When the store is
// empty, update, remove and both finds stop the actor after replying with a failure, while add
// persists. FindQuery returns all entities when neither offset nor limit is given, and otherwise
// drops offset (default 0) and takes limit (default 20). For example, with 40 entities and offset
// 5 it returns the entities from index 5 to 24, with count still 40, because count is the size of
// the whole store.
VANTOR_BUILTIN_TEMPLATE(
    kShardRepositorySection, "scala/shard-repository-behavior-object-struct",
    "actors: an entity's sharded, event-sourced repository (add, update, remove, find)");

// Akka imports the repository template needs; they follow the project imports in the generated
// file.
const std::vector<std::string> kShardRepositoryImports = {
    "scala.concurrent.duration._",
    "akka.actor.typed.scaladsl.Behaviors",
    "akka.actor.typed.{ActorRef, ActorSystem, Behavior, SupervisorStrategy}",
    "akka.cluster.sharding.typed.{ClusterShardingSettings, HashCodeNoEnvelopeMessageExtractor}",
    "akka.cluster.sharding.typed.scaladsl.{ClusterSharding, Entity, EntityTypeKey}",
    "akka.persistence.typed.{PersistenceId, RecoveryCompleted}",
    "akka.persistence.typed.scaladsl.{Effect, EventSourcedBehavior, RetentionCriteria}",
};

// Every request is bounded by the receive timeout; the first reply it waits for depends on the
// kind: create asks the shard entity first, update and remove look the entity up before changing
// it, get and list only ask. A method of no such kind only waits for its timeout.
constexpr char kShardSingleServiceSection[] = R"(object {{ .FirstUpperName }}Behavior {
  sealed trait InMessage
  sealed trait OutMessage
  final case class PayloadData{{ .PayloadDef }}
  final case class {{ .FirstUpperName }}{{ .SingleServiceType }}(payloadData: PayloadData, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- if .IsCreate }}
  private final case class AdaptedAddResult(result: Shard{{ .EntityFirstUpperName }}RepositoryBehavior.AddResult, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
  private final case class AdaptedGetEntityResultData(entityData: EntityEntityBehavior.EntityData, payloadData: PayloadData, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- else if .IsUpdate }}
  private final case class AdaptedFindOneResult(result: Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneResult, payloadData: PayloadData, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
  private final case class AdaptedUpdateResult(result: Shard{{ .EntityFirstUpperName }}RepositoryBehavior.UpdateResult, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- else if .IsRemove }}
  private final case class AdaptedFindOneResult(result: Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneResult, payloadData: PayloadData, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
  private final case class AdaptedRemoveResult(result: Shard{{ .EntityFirstUpperName }}RepositoryBehavior.RemoveResult, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- else if .IsGet }}
  private final case class AdaptedFindOneResult(result: Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneResult, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- else if .IsList }}
  private final case class AdaptedFindResult(result: Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindResult, replyTo: ActorRef[{{ .FirstUpperName }}ResultData]) extends InMessage
{{- end }}
  private case object TimeOut extends InMessage
  sealed trait {{ .FirstUpperName }}ResultData extends OutMessage
{{- if .IsList }}
  final case class {{ .FirstUpperName }}SuccessData(count: Long, {{ .EntityFirstLowerName }}s: List[{{ ident .EntityFirstUpperName }}]) extends {{ .FirstUpperName }}ResultData
{{- else }}
  final case class {{ .FirstUpperName }}SuccessData({{ ident .EntityFirstLowerName }}: {{ ident .EntityFirstUpperName }}) extends {{ .FirstUpperName }}ResultData
{{- end }}
  final case class {{ .FirstUpperName }}FailData(reason: String) extends {{ .FirstUpperName }}ResultData
{{ if .IsCreate }}
  def apply(entityShardRegion: ActorRef[EntityEntityBehavior.InMessage], {{ .EntityFirstLowerName }}RepositoryShardRegion: ActorRef[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.InMessage]): Behavior[InMessage] = Behaviors.setup { context => {
    import org.joda.time.DateTime
{{- else }}
  def apply({{ .EntityFirstLowerName }}RepositoryShardRegion: ActorRef[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.InMessage]): Behavior[InMessage] = Behaviors.setup { context => {
{{- end }}
    Behaviors.receiveMessage {
{{- if or .IsCreate .IsUpdate .IsRemove .IsGet .IsList }}
      case {{ .FirstUpperName }}{{ .SingleServiceType }}(payloadData, replyTo) => {
        context.setReceiveTimeout(5.seconds, TimeOut)
        val entityId = EntityEntityBehavior.DefaultEntityId
{{- if .IsCreate }}
        val adapter = context.messageAdapter[EntityEntityBehavior.EntityData](entityData => AdaptedGetEntityResultData(entityData, payloadData, replyTo))
        entityShardRegion ! EntityEntityBehavior.GetEntityQuery(entityId, adapter)
{{- else if .IsList }}
        val adapter = context.messageAdapter[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindResult](result => AdaptedFindResult(result, replyTo))
        {{ .EntityFirstLowerName }}RepositoryShardRegion ! Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindQuery(entityId, {{ .OffsetArgument }}, {{ .LimitArgument }}, adapter)
{{- else if .IsGet }}
        val adapter = context.messageAdapter[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneResult](result => AdaptedFindOneResult(result, replyTo))
        {{ .EntityFirstLowerName }}RepositoryShardRegion ! Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneQuery(entityId, payloadData.{{ .EntityFirstLowerName }}Id.toString, adapter)
{{- else }}
        val adapter = context.messageAdapter[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneResult](result => AdaptedFindOneResult(result, payloadData, replyTo))
        {{ .EntityFirstLowerName }}RepositoryShardRegion ! Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneQuery(entityId, payloadData.{{ .EntityFirstLowerName }}Id.toString, adapter)
{{- end }}
        Behaviors.same
      }
{{- end }}
{{- if .IsCreate }}
      case AdaptedGetEntityResultData(EntityEntityBehavior.EntityData(None), _, replyTo) => {
        replyTo ! Create{{ .EntityFirstUpperName }}FailData("创建失败，无效的分片实体")
        Behaviors.stopped
      }
      case AdaptedGetEntityResultData(EntityEntityBehavior.EntityData(Some(entityData)), payloadData, replyTo) => {
        val entity = {{ .EntityConstruction }}
        val adapter = context.messageAdapter[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.AddResult](result => AdaptedAddResult(result, replyTo))
        {{ .EntityFirstLowerName }}RepositoryShardRegion ! Shard{{ .EntityFirstUpperName }}RepositoryBehavior.AddCommand(entityData.entityId, entity, adapter)
        Behaviors.same
      }
      case AdaptedAddResult(result, replyTo) => {
        result match {
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.AddSuccess(entity) => replyTo ! Create{{ .EntityFirstUpperName }}SuccessData(entity)
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.AddFailure(reason) => replyTo ! Create{{ .EntityFirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- else if .IsUpdate }}
      case AdaptedFindOneResult(result, payloadData, replyTo) => {
        result match {
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneSuccess(entity) => {
            val updated = entity.update(
{{- range .PayloadDatas }}
              {{ ident .FirstLowerName }} = payloadData.{{ ident .FirstLowerName }},
{{- end }}
            )
            val adapter = context.messageAdapter[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.UpdateResult](reply => AdaptedUpdateResult(reply, replyTo))
            {{ .EntityFirstLowerName }}RepositoryShardRegion ! Shard{{ .EntityFirstUpperName }}RepositoryBehavior.UpdateCommand(EntityEntityBehavior.DefaultEntityId, updated, adapter)
            Behaviors.same
          }
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneFailure(reason) => {
            replyTo ! Update{{ .EntityFirstUpperName }}FailData(reason)
            Behaviors.stopped
          }
        }
      }
      case AdaptedUpdateResult(result, replyTo) => {
        result match {
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.UpdateSuccess(entity) => replyTo ! Update{{ .EntityFirstUpperName }}SuccessData(entity)
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.UpdateFailure(reason) => replyTo ! Update{{ .EntityFirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- else if .IsRemove }}
      case AdaptedFindOneResult(result, payloadData, replyTo) => {
        result match {
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneSuccess(entity) => {
            val adapter = context.messageAdapter[Shard{{ .EntityFirstUpperName }}RepositoryBehavior.RemoveResult](reply => AdaptedRemoveResult(reply, replyTo))
            {{ .EntityFirstLowerName }}RepositoryShardRegion ! Shard{{ .EntityFirstUpperName }}RepositoryBehavior.RemoveCommand(EntityEntityBehavior.DefaultEntityId, entity, adapter)
            Behaviors.same
          }
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneFailure(reason) => {
            replyTo ! Remove{{ .EntityFirstUpperName }}FailData(reason)
            Behaviors.stopped
          }
        }
      }
      case AdaptedRemoveResult(result, replyTo) => {
        result match {
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.RemoveSuccess(entity) => replyTo ! Remove{{ .EntityFirstUpperName }}SuccessData(entity)
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.RemoveFailure(reason) => replyTo ! Remove{{ .EntityFirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- else if .IsGet }}
      case AdaptedFindOneResult(result, replyTo) => {
        result match {
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneSuccess(entity) => replyTo ! Get{{ .EntityFirstUpperName }}SuccessData(entity)
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindOneFailure(reason) => replyTo ! Get{{ .EntityFirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- else if .IsList }}
      case AdaptedFindResult(result, replyTo) => {
        result match {
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindSuccess(count, entities) => replyTo ! List{{ .EntityFirstUpperName }}SuccessData(count, entities)
          case Shard{{ .EntityFirstUpperName }}RepositoryBehavior.FindFailure(reason) => replyTo ! List{{ .EntityFirstUpperName }}FailData(reason)
        }
        Behaviors.stopped
      }
{{- end }}
      case TimeOut => Behaviors.stopped
    }
  }
  }
}
)";
// Registers the per-method template. Every request is sent with
// EntityEntityBehavior.DefaultEntityId as the shard entity id. The receive timeout is five
// seconds, and TimeOut stops the actor without a reply. Create first asks the shard entity for its
// data: None fails and stops, while Some builds the entity and adds it under that entity's id.
// Update and remove carry payloadData through the FindOne adapter so the second step can use it;
// update rebuilds the entity with entity.update, passing each payload member.
VANTOR_BUILTIN_TEMPLATE(kShardSingleServiceSection,
                        "scala/shard-repository-single-service-behavior-object-struct",
                        "actors: one service method's actor over the sharded repository");

// Imports the per-method template needs beyond the project, shard-entity and repository imports.
const std::vector<std::string> kShardSingleServiceImports = {
    "akka.actor.typed.scaladsl.Behaviors",
    "akka.actor.typed.{ActorRef, Behavior}",
    "scala.concurrent.duration._",
};

}  // namespace

// Fills every field the repository template reads from the service and the schema that describes
// its entity. It throws through SchemaObject when the schema gives no usable object.
void ShardRepositoryBehaviorData::LoadFrom(const expr::ServiceExpr& service,
                                           const expr::SchemaExpr& schema,
                                           const common::Layout& layout) {
  // For service "user" this gives User; FirstLowerName is the service name used unchanged.
  FirstUpperName = codegen::CamelCase(service.Name, true);
  FirstLowerName = service.Name;
  // The snake-case name prefixes the event tags, such as user-repository-add.
  SnakeCaseName = codegen::SnakeCase(service.Name);
  // The schema's description goes into the failure texts the repository replies with.
  EntityDescription = common::SchemaDescription(schema);
  const std::string tail = "actor.behaviors.infrastructure.repository";
  PackName = layout.Package(tail);
  // The file is named after the service, e.g. ShardUserRepositoryBehavior.scala for service user,
  // inside the repository package's folder.
  RelativePath = layout.Path(tail, "Shard" + FirstUpperName + "RepositoryBehavior.scala");
  // The domain class of the schema is the stored entity type; JacksonCborSerializable is what
  // every message, event and state trait of the template extends.
  ProjectImports = {common::DomainImport(layout, schema.Name()),
                    layout.Package("common") + ".JacksonCborSerializable"};
  // Entities are kept by their id member; names are unique among them when the entity has a
  // name member (svc + "Name", or "name").
  const expr::Object& entity = common::SchemaObject(schema, "分片实体仓储行为");
  // EntityIdText gives the Scala expression that reads the id off the variable named entity, which
  // is how the template's Add, Update and Remove cases bind their entity. If it yields nothing,
  // the entity's hashCode as text becomes the map key.
  EntityId = common::EntityIdText(entity, FirstLowerName, "entity");
  if (EntityId.empty()) EntityId = "entity.hashCode.toString";
  // The same expression over stored, the variable bound in NameTakenByOther's lambda, so a stored
  // entity's id can be compared with the incoming one.
  std::string stored = common::EntityIdText(entity, FirstLowerName, "stored");
  if (stored.empty()) stored = "stored.hashCode.toString";
  std::string name;
  // The name member is the service name plus "Name" if the entity has one, and otherwise a plain
  // "name"; Ident escapes the first in case it is a keyword. For user with a userName member this
  // picks userName.
  if (entity.Attribute(FirstLowerName + "Name") != nullptr) {
    name = codegen::scala::Ident(FirstLowerName + "Name");
  } else if (entity.Attribute("name") != nullptr) {
    name = "name";
  }
  // The name of the template's Storage map, e.g. users, used in both name checks.
  const std::string all = codegen::scala::Ident(FirstLowerName + "s");
  // NameText is spliced into the "already exists" reply; with no name member it is an empty Scala
  // string.
  NameText = name.empty() ? "\"\"" : "entity." + name + ".toString";
  // For user with userName this gives users.values.exists(_.userName == entity.userName). Without
  // a name member it is false, so Add never refuses a duplicate name.
  NameTaken =
      name.empty() ? "false" : all + ".values.exists(_." + name + " == entity." + name + ")";
  // The update check skips the stored entity with the incoming id, so an entity that keeps its own
  // name is not refused; its shape is users.values.exists(stored => stored-id != entity-id &&
  // stored.userName == entity.userName). Without a name member it is false.
  NameTakenByOther = name.empty() ? "false"
                                  : all + ".values.exists(stored => " + stored + " != " + EntityId +
                                        " && stored." + name + " == entity." + name + ")";
}

// Each key set here must match a field name the repository template reads, since the Record is its
// only input.
codegen::File ShardRepositoryBehaviorFile(const ShardRepositoryBehaviorData& data) {
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("PackName", data.PackName)
      .Set("RelativePath", data.RelativePath)
      .Set("SnakeCaseName", data.SnakeCaseName)
      .Set("EntityDescription", data.EntityDescription)
      .Set("EntityId", data.EntityId)
      .Set("NameText", data.NameText)
      .Set("NameTaken", data.NameTaken)
      .Set("NameTakenByOther", data.NameTakenByOther);
  // Project imports come first, followed by the fixed Akka imports.
  std::vector<std::string> imports = data.ProjectImports;
  imports.insert(imports.end(), kShardRepositoryImports.begin(), kShardRepositoryImports.end());
  return common::ScalaFile(data.RelativePath, data.PackName, imports,
                           "shard-repository-behavior-object-struct", kShardRepositorySection,
                           std::move(record));
}

// Imports are ordered as project imports, then the shard-entity import, then the repository
// import, then the fixed ones; the template's values come from the data's ToRecord.
codegen::File ShardRepositorySingleServiceBehaviorFile(
    const ShardRepositorySingleServiceBehaviorData& data) {
  std::vector<std::string> imports = data.ProjectImports;
  imports.push_back(data.ShardEntityImport);
  imports.push_back(data.ShardRepositoryImport);
  imports.insert(imports.end(), kShardSingleServiceImports.begin(),
                 kShardSingleServiceImports.end());
  return common::ScalaFile(data.RelativePath, data.PackName, imports,
                           "shard-repository-single-service-behavior-object-struct",
                           kShardSingleServiceSection, data.ToRecord());
}

}  // namespace vantor::scala_service::actor
