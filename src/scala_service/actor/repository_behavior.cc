/*
 * Generates the Scala repository actor of a service. LoadFrom derives the package, the path and
 * the project imports from the layout. RepositoryBehaviorFile adds fixed Akka imports and renders
 * kRepositorySection through common::ScalaFile. The rendered actor handles a FindQuery in two
 * steps: it starts a journal replay, then receives the result as a Replayed or ReplayFailed
 * message through pipeToSelf. That is why filtering and paging run inside the actor and not in the
 * stream.
 */
#include "scala_service/actor/repository_behavior.h"

#include "codegen/naming.h"
#include "codegen/template_registry.h"
#include "dsl/expr/schema.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/layout.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::actor {
namespace {

// A query's options that name a member of the entity keep the entities whose member has that
// value (or Some of it); offset and limit cut the list after counting.
constexpr char kRepositorySection[] = R"(object {{ .FirstUpperName }}RepositoryBehavior {
  sealed trait InMessage
  final case class FindQuery(queryOptions: Map[String, Any], replyTo: ActorRef[FindResult]) extends InMessage
  sealed trait FindResult
  final case class FindSuccess(count: Long, {{ .FirstLowerName }}s: List[{{ ident .FirstUpperName }}]) extends FindResult
  final case class FindFailure(reason: String) extends FindResult
  private final case class Replayed(entities: List[{{ ident .FirstUpperName }}], queryOptions: Map[String, Any], replyTo: ActorRef[FindResult]) extends InMessage
  private final case class ReplayFailed(reason: String, replyTo: ActorRef[FindResult]) extends InMessage

  def apply(): Behavior[InMessage] = Behaviors.setup { context =>
    implicit val system: ActorSystem[_] = context.system
    val journal = PersistenceQuery(context.system).readJournalFor[JdbcReadJournal](JdbcReadJournal.Identifier)
    val prefix = {{ .FirstUpperName }}EntityBehavior.EntityKey.name + "|"
    Behaviors.receiveMessage {
      case FindQuery(queryOptions, replyTo) =>
        val replayed = journal.currentPersistenceIds().filter(_.startsWith(prefix)).mapAsync(1) { persistenceId =>
          journal.currentEventsByPersistenceId(persistenceId, 0L, Long.MaxValue)
            .runFold[{{ .FirstUpperName }}EntityBehavior.State]({{ .FirstUpperName }}EntityBehavior.UnCreated()) { (state, envelope) =>
              state.applyEvent(envelope.event.asInstanceOf[{{ .FirstUpperName }}EntityBehavior.PersistentEvent])
            }
        }.collect { case {{ .FirstUpperName }}EntityBehavior.Created(entity) => entity }.runWith(Sink.seq)
        context.pipeToSelf(replayed) {
          case Success(entities) => Replayed(entities.toList, queryOptions, replyTo)
          case Failure(exception) => ReplayFailed(exception.getMessage, replyTo)
        }
        Behaviors.same
      case Replayed(entities, queryOptions, replyTo) =>
        val matching = entities.filter { entity =>
          val members = entity.productElementNames.zip(entity.productIterator).toMap
          queryOptions.forall { case (name, value) =>
            !members.contains(name) || members(name) == value || members(name) == Some(value)
          }
        }
        val offset = queryOptions.get("offset").collect { case n: Int => n }.getOrElse(0)
        val limit = queryOptions.get("limit").collect { case n: Int => n }.getOrElse(20)
        replyTo ! FindSuccess(matching.size.toLong, matching.drop(offset).take(limit))
        Behaviors.same
      case ReplayFailed(reason, replyTo) =>
        replyTo ! FindFailure(reason)
        Behaviors.same
    }
  }
}
)";
// Only persistence ids starting with the entity key's name plus '|' are replayed, one at a time
// because of mapAsync(1). Each is folded from UnCreated through the behaviour's applyEvent, and
// only entities ending in Created are kept. An option whose name is not a member never excludes an
// entity, so offset and limit pass the filter. The count is taken before paging, and offset and
// limit default to 0 and 20 unless given as Int. For example, 45 matches with offset 40 give count
// 45 and 5 entities.
VANTOR_BUILTIN_TEMPLATE(
    kRepositorySection, "scala/repository-behavior-object-struct",
    "actors: an entity's repository, finding entities by replaying the journal");

}  // namespace

void RepositoryBehaviorData::LoadFrom(const dsl::expr::ServiceExpr& service,
                                      const dsl::expr::SchemaExpr& schema,
                                      const common::Layout& layout,
                                      const std::string& parent_module) {
  // FirstLowerName is the service name as written, not recased, and the template pluralises it by
  // adding "s".
  FirstUpperName = codegen::CamelCase(service.Name, true);
  FirstLowerName = service.Name;
  // Package and path share one tail with no parent module, while the entity behaviour imported
  // below sits under the parent's folder.
  const std::string tail = "actor.behaviors.infrastructure.repository";
  PackName = layout.Package(tail);
  RelativePath = layout.Path(tail, FirstUpperName + "RepositoryBehavior.scala");
  // The template names the entity behaviour's states and the domain entity type, so both must be
  // imported.
  ProjectImports = {layout.Package(common::WithModule("actor.behaviors.domain", parent_module)) +
                        "." + FirstUpperName + "EntityBehavior",
                    common::DomainImport(layout, schema.Name())};
}

codegen::File RepositoryBehaviorFile(const RepositoryBehaviorData& data) {
  std::vector<std::string> imports = data.ProjectImports;
  // The fixed library imports come after the project ones and cover the journal query, the stream
  // sink and the Success and Failure of pipeToSelf.
  for (const char* i :
       {"akka.actor.typed.scaladsl.Behaviors", "akka.actor.typed.{ActorRef, ActorSystem, Behavior}",
        "akka.persistence.jdbc.query.scaladsl.JdbcReadJournal",
        "akka.persistence.query.PersistenceQuery", "akka.stream.scaladsl.Sink",
        "scala.util.{Failure, Success}"}) {
    imports.push_back(i);
  }
  codegen::Record record;
  // The record carries only names and locations; everything else in the template is fixed text.
  record.Set("FirstUpperName", data.FirstUpperName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("PackName", data.PackName)
      .Set("RelativePath", data.RelativePath);
  // The path, package, imports, template name and text and the record all go to common::ScalaFile,
  // which builds the file.
  return common::ScalaFile(data.RelativePath, data.PackName, imports,
                           "repository-behavior-object-struct", kRepositorySection,
                           std::move(record));
}

}  // namespace vantor::scala_service::actor
