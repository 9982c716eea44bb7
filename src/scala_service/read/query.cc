/*
 * Renders the query side that every persistence framework shares. Each LoadFrom fills a plain data
 * struct with names, a package and a path taken from the schema and the Layout. The matching File
 * function copies that struct into a codegen::Record and passes it, together with its template, to
 * common::ScalaFile. DtoData feeds DtoFile, while DaoBehaviorData feeds both DaoBehaviorFile and
 * DaoTraitFile, so the behaviour and the trait it imports agree on names and package. Each
 * template is registered as a builtin under a name and a description.
 */
#include "scala_service/read/query.h"

#include "codegen/naming.h"
#include "codegen/template_registry.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::read {
namespace {

namespace expr = dsl::expr;

// Each field is written on its own line and ends with a comma, the last one included; the closing
// parenthesis sits on its own line. Fields marked IsOption are wrapped in Option[...].
constexpr char kDtoObject[] = R"(case class {{ .FirstUpperName }}Dto(
{{- range .FieldDatas }}
                              {{ ident .FirstLowerName }}: {{ if .IsOption }}Option[{{ .TypeName }}]{{ else }}{{ .TypeName }}{{ end }},
{{- end }}
                            )
)";
VANTOR_BUILTIN_TEMPLATE(kDtoObject, "scala/dto-object-struct",
                        "read side: the DTO case class of a schema");

// find answers with the total count together with the page of DTOs.
constexpr char kDaoTrait[] = R"(trait {{ .FirstUpperName }}Dao {
  def findOne(queryOptions: Map[String, Any]): Future[Option[{{ .FirstUpperName }}Dto]]

  def find(queryOptions: Map[String, Any]): Future[(Long, List[{{ .FirstUpperName }}Dto])]
}
)";
VANTOR_BUILTIN_TEMPLATE(kDaoTrait, "scala/dao-trait",
                        "read side: a schema's DAO interface (findOne, find)");

// pipeToSelf turns the DAO's Future into one of the private Adapted messages, so every reply to
// replyTo is sent from inside the actor's own message handling. A findOne that finds no row is
// answered with FindOneFailure carrying a fixed message, and a failed Future passes on the
// exception's message.
constexpr char kDaoBehaviorObject[] = R"(object {{ .FirstUpperName }}DaoBehavior {
  sealed trait InMessage
  sealed trait OutMessage

  final case class FindOneQuery(queryOptions: Map[String, Any], replyTo: ActorRef[FindOneResult]) extends InMessage
  final case class FindQuery(queryOptions: Map[String, Any], replyTo: ActorRef[FindResult]) extends InMessage

  sealed trait FindOneResult extends OutMessage
  final case class FindOneSuccess({{ .FirstLowerName }}Dto: {{ .FirstUpperName }}Dto) extends FindOneResult
  final case class FindOneFailure(reason: String) extends FindOneResult

  sealed trait FindResult extends OutMessage
  final case class FindSuccess(count: Long, {{ .FirstLowerName }}Dtos: List[{{ .FirstUpperName }}Dto]) extends FindResult
  final case class FindFailure(reason: String) extends FindResult

  private final case class AdaptedFindOneDaoSuccessResult({{ .FirstLowerName }}Dto: Option[{{ .FirstUpperName }}Dto], replyTo: ActorRef[FindOneResult]) extends InMessage
  private final case class AdaptedFindOneDaoFailureResult(reason: String, replyTo: ActorRef[FindOneResult]) extends InMessage
  private final case class AdaptedFindDaoSuccessResult(count: Long, {{ .FirstLowerName }}Dtos: List[{{ .FirstUpperName }}Dto], replyTo: ActorRef[FindResult]) extends InMessage
  private final case class AdaptedFindDaoFailureResult(reason: String, replyTo: ActorRef[FindResult]) extends InMessage

  def apply({{ .FirstLowerName }}Dao: {{ .FirstUpperName }}Dao): Behavior[InMessage] = Behaviors.setup { context =>
    Behaviors.receiveMessage {
      case FindOneQuery(queryOptions, replyTo) =>
        context.pipeToSelf({{ .FirstLowerName }}Dao.findOne(queryOptions)) {
          case Success({{ .FirstLowerName }}Dto) => AdaptedFindOneDaoSuccessResult({{ .FirstLowerName }}Dto, replyTo)
          case Failure(exception) => AdaptedFindOneDaoFailureResult(exception.getMessage, replyTo)
        }
        Behaviors.same
      case FindQuery(queryOptions, replyTo) =>
        context.pipeToSelf({{ .FirstLowerName }}Dao.find(queryOptions)) {
          case Success((count, {{ .FirstLowerName }}Dtos)) => AdaptedFindDaoSuccessResult(count, {{ .FirstLowerName }}Dtos, replyTo)
          case Failure(exception) => AdaptedFindDaoFailureResult(exception.getMessage, replyTo)
        }
        Behaviors.same
      case AdaptedFindOneDaoSuccessResult(None, replyTo) =>
        replyTo ! FindOneFailure("找不到相关资源")
        Behaviors.same
      case AdaptedFindOneDaoSuccessResult(Some({{ .FirstLowerName }}Dto), replyTo) =>
        replyTo ! FindOneSuccess({{ .FirstLowerName }}Dto)
        Behaviors.same
      case AdaptedFindOneDaoFailureResult(reason, replyTo) =>
        replyTo ! FindOneFailure(reason)
        Behaviors.same
      case AdaptedFindDaoSuccessResult(count, {{ .FirstLowerName }}Dtos, replyTo) =>
        replyTo ! FindSuccess(count, {{ .FirstLowerName }}Dtos)
        Behaviors.same
      case AdaptedFindDaoFailureResult(reason, replyTo) =>
        replyTo ! FindFailure(reason)
        Behaviors.same
    }
  }
}
)";
VANTOR_BUILTIN_TEMPLATE(kDaoBehaviorObject, "scala/dao-behavior-object-struct",
                        "read side: the actor answering queries through a schema's DAO");

}  // namespace

// Field names and types are copied exactly as flattened; renaming happens only in the template's
// ident.
void DtoData::LoadFrom(const expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                       const common::Layout& layout) {
  // For the schema "user", this gives "User", which then names UserDto.scala.
  FirstUpperName = codegen::CamelCase(schema.Name(), true);
  PackName = layout.Package("application.dto");
  RelativePath = layout.Path("application.dto", FirstUpperName + "Dto.scala");
  for (const FlatField& f : fields) FieldDatas.push_back({f.Name, f.TypeName, f.IsOption});
}

// The Record keys must match the names the template reads, because the template sees only the
// Record.
codegen::File DtoFile(const DtoData& data) {
  codegen::List fields;
  for (const DtoFieldData& f : data.FieldDatas) {
    fields.emplace_back(codegen::Record()
                            .Set("FirstLowerName", f.FirstLowerName)
                            .Set("TypeName", f.TypeName)
                            .Set("IsOption", f.IsOption));
  }
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName).Set("FieldDatas", std::move(fields));
  // The DTO needs no imports.
  return common::ScalaFile(data.RelativePath, data.PackName, {}, "dto-object-struct", kDtoObject,
                           std::move(record));
}

// FirstLowerName is the schema name as written and is not re-cased; only FirstUpperName is
// converted by CamelCase.
void DaoBehaviorData::LoadFrom(const expr::SchemaExpr& schema, const common::Layout& layout) {
  FirstUpperName = codegen::CamelCase(schema.Name(), true);
  FirstLowerName = schema.Name();
  PackName = layout.Package("actor.behaviors.infrastructure.dao");
  RelativePath =
      layout.Path("actor.behaviors.infrastructure.dao", FirstUpperName + "DaoBehavior.scala");
  // These are fully qualified names: the DTO's package joined to "UserDto", and the DAO trait's
  // package joined to "UserDao".
  DtoImport = layout.Package("application.dto") + "." + FirstUpperName + "Dto";
  DaoImport = layout.Package("infrastructure.dao") + "." + FirstUpperName + "Dao";
  // The trait's own file, which DaoTraitFile writes from this same struct so that its path and
  // name agree with DaoImport.
  DaoPath = layout.Path("infrastructure.dao", FirstUpperName + "Dao.scala");
}

codegen::File DaoBehaviorFile(const DaoBehaviorData& data) {
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName).Set("FirstLowerName", data.FirstLowerName);
  // The Akka typed imports cover Behaviors, ActorRef and Behavior in the template; scala.util
  // supplies the Success and Failure that pipeToSelf matches.
  return common::ScalaFile(
      data.RelativePath, data.PackName,
      {data.DtoImport, data.DaoImport, "akka.actor.typed.scaladsl.Behaviors",
       "akka.actor.typed.{ActorRef, Behavior}", "scala.util.{Failure, Success}"},
      "dao-behavior-object-struct", kDaoBehaviorObject, std::move(record));
}

codegen::File DaoTraitFile(const DaoBehaviorData& data) {
  // The package is DaoImport cut at its last dot, so "….infrastructure.dao.UserDao" gives
  // "….infrastructure.dao", the same package the behaviour imports the trait from.
  const std::string pack = data.DaoImport.substr(0, data.DaoImport.rfind('.'));
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName);
  return common::ScalaFile(data.DaoPath, pack, {data.DtoImport, "scala.concurrent.Future"},
                           "dao-trait", kDaoTrait, std::move(record));
}

}  // namespace vantor::scala_service::read
