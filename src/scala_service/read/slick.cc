#include "scala_service/read/slick.h"

#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::read {
namespace {

namespace expr = dsl::expr;

constexpr char kLocalDateTime[] = "LocalDateTime";
constexpr char kProfileTail[] = "infrastructure.slick.postgres.CustomPostgresProfile.api._";

// A datetime column holds a LocalDateTime: the row type says so, and the column must agree.
constexpr char kSchemaObject[] = R"(object {{ .FirstUpperName }}Schema {
  class {{ .FirstUpperName }}s(tag: Tag) extends Table[({{ .TableTypeDef }})](tag, "{{ str .SnakeCaseName }}s") {
{{- range .ColumnDatas }}
    def {{ ident .FirstLowerName }} = column[{{ if .IsOption }}Option[{{ .TypeName }}]{{ else }}{{ .TypeName }}{{ end }}]("{{ str .SnakeCaseName }}")
{{- end }}

    def * = ({{ .TableDef }})
{{- range .ColumnDatas }}

    def {{ ident .IndexName }} = index("{{ str $.SnakeCaseName }}_idx_{{ str .SnakeCaseName }}", {{ ident .FirstLowerName }})
{{- end }}
  }

  val {{ .FirstLowerName }}s = TableQuery[{{ .FirstUpperName }}s]
}
)";

// Conditions are optional: each present option adds one, combined with &&; none selects every
// row. A datetime travels as text in the pattern the database actions write.
constexpr char kDaoObject[] = R"(object Slick{{ .FirstUpperName }}Dao {
  def apply(): Slick{{ .FirstUpperName }}Dao = new Slick{{ .FirstUpperName }}Dao()

  class Slick{{ .FirstUpperName }}Dao extends {{ .FirstUpperName }}Dao {
{{- if .HasDatetime }}
    private val dateTimeFormatter = java.time.format.DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss")
{{ end }}
    override def findOne(queryOptions: Map[String, Any]): Future[Option[{{ .FirstUpperName }}Dto]] = {
      val {{ .FirstLowerName }}Id = queryOptions.get("{{ .FirstLowerName }}Id").map(_.asInstanceOf[String])
      val query = {{ .FirstLowerName }}s.filter { table =>
        List(
          {{ .FirstLowerName }}Id.map(id => table.{{ .FirstLowerName }}Id === id),
        ).collect({ case Some(criteria) => criteria }).reduceLeftOption(_ && _).getOrElse(true: Rep[Boolean])
      }
      val action = for {
        count <- query.length.result
        rows <- query.take(1).result
      } yield (count, rows)
      slick.db.run(action).map {
        case (_, rows) if rows.isEmpty => None
        case (_, rows) =>
          val row = rows.head
          Some({{ .FirstUpperName }}Dto(
{{- range .DtoFieldDatas }}
            {{ ident .FirstLowerName }} = row._{{ .Number }}{{ if .IsDatetime }}{{ if .IsOption }}.map(_.format(dateTimeFormatter)){{ else }}.format(dateTimeFormatter){{ end }}{{ end }},
{{- end }}
          ))
      }
    }

    override def find(queryOptions: Map[String, Any]): Future[(Long, List[{{ .FirstUpperName }}Dto])] = {
      val query = {{ .FirstLowerName }}s.filter { table =>
        List(
{{- range .DtoFieldDatas }}
          queryOptions.get("{{ str .FirstLowerName }}").map(value => table.{{ ident .FirstLowerName }} === {{ if .IsDatetime }}LocalDateTime.parse(value.asInstanceOf[{{ .TypeName }}], dateTimeFormatter){{ else }}value.asInstanceOf[{{ .TypeName }}]{{ end }}),
{{- end }}
        ).collect({ case Some(criteria) => criteria }).reduceLeftOption(_ && _).getOrElse(true: Rep[Boolean])
      }
      val dropped = queryOptions.get("offset").map(offset => query.drop(offset.asInstanceOf[Int])).getOrElse(query)
      val page = queryOptions.get("limit").map(limit => dropped.take(limit.asInstanceOf[Int])).getOrElse(dropped)
      val action = for {
        count <- query.length.result
        rows <- page.result
      } yield (count, rows)
      slick.db.run(action).map {
        case (_, rows) if rows.isEmpty => (0L, List.empty)
        case (count, rows) =>
          (count.toLong, rows.map(row => {{ .FirstUpperName }}Dto(
{{- range .DtoFieldDatas }}
            {{ ident .FirstLowerName }} = row._{{ .Number }}{{ if .IsDatetime }}{{ if .IsOption }}.map(_.format(dateTimeFormatter)){{ else }}.format(dateTimeFormatter){{ end }}{{ end }},
{{- end }}
          )).toList)
      }
    }
  }
}
)";

constexpr char kDbIoActionObject[] = R"(object {{ .FirstUpperName }}DbIoAction {
  def apply(): {{ .FirstUpperName }}DbIoAction = new {{ .FirstUpperName }}DbIoAction()

  class {{ .FirstUpperName }}DbIoAction {
    private val dateTimeFormatter = DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss")

    def insert{{ .FirstUpperName }}(persistentEvent: HadCreate{{ .FirstUpperName }}PersistentEvent): DBIO[Int] = {
      val hadCreate{{ .FirstUpperName }} = persistentEvent.hadCreate{{ .FirstUpperName }}
      {{ .FirstLowerName }}s += ((
{{- range .DbFieldDatas }}
        {{ if .IsDatetime }}LocalDateTime.parse(hadCreate{{ $.FirstUpperName }}.occurredOn, dateTimeFormatter){{ else }}hadCreate{{ $.FirstUpperName }}.{{ ident .FirstLowerName }}{{ end }},
{{- end }}
      ))
    }

    def update{{ .FirstUpperName }}(persistentEvent: HadUpdate{{ .FirstUpperName }}PersistentEvent): DBIO[Vector[Int]] = {
      val hadUpdate{{ .FirstUpperName }} = persistentEvent.hadUpdate{{ .FirstUpperName }}
      val selected = {{ .FirstLowerName }}s.filter(_.{{ .FirstLowerName }}Id === hadUpdate{{ .FirstUpperName }}.{{ .FirstLowerName }}Id)
      DBIO.sequence(Vector(
{{- range .DbFieldDatas }}
        hadUpdate{{ $.FirstUpperName }}.{{ ident .FirstLowerName }}.map(value => selected.map(_.{{ ident .FirstLowerName }}).update({{ if .IsDatetime }}Some(LocalDateTime.parse(value, dateTimeFormatter)){{ else }}value{{ end }})),
{{- end }}
      ).flatten)
    }

    def remove{{ .FirstUpperName }}(persistentEvent: HadRemove{{ .FirstUpperName }}PersistentEvent): DBIO[Int] = {
      {{ .FirstLowerName }}s.filter(_.{{ .FirstLowerName }}Id === persistentEvent.hadRemove{{ .FirstUpperName }}.{{ .FirstLowerName }}Id).delete
    }
  }
}
)";

std::string Upper(const std::string& name) { return codegen::CamelCase(name, true); }

std::string Wrapped(const std::string& type, bool option) {
  return option ? "Option[" + type + "]" : type;
}

std::string ProfileImport(const common::Layout& layout) { return layout.Package(kProfileTail); }

}  // namespace

void SchemaData::LoadFrom(const expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                          const common::Layout& layout) {
  SnakeCaseName = codegen::SnakeCase(schema.Name());
  FirstLowerName = schema.Name();
  FirstUpperName = Upper(schema.Name());
  for (const FlatField& f : fields) {
    const std::string type = f.IsDatetime ? kLocalDateTime : f.TypeName;
    const std::string upper = Upper(f.Name);
    ColumnDatas.push_back(
        {upper, codegen::SnakeCase(f.Name), f.Name, type, f.IsOption, "idx" + upper});
    TableTypeDef += (TableTypeDef.empty() ? "" : ",") + Wrapped(type, f.IsOption);
    TableDef += (TableDef.empty() ? "" : ",") + codegen::scala::Ident(f.Name);
  }
  PackName = layout.Package("infrastructure.slick.schema");
  RelativePath = layout.Path("infrastructure.slick.schema", FirstUpperName + "Schema.scala");
  SlickImport = ProfileImport(layout);
}

codegen::File SchemaFile(const SchemaData& data) {
  codegen::List columns;
  for (const ColumnData& c : data.ColumnDatas) {
    columns.emplace_back(codegen::Record()
                             .Set("FirstUpperName", c.FirstUpperName)
                             .Set("SnakeCaseName", c.SnakeCaseName)
                             .Set("FirstLowerName", c.FirstLowerName)
                             .Set("TypeName", c.TypeName)
                             .Set("IsOption", c.IsOption)
                             .Set("IndexName", c.IndexName));
  }
  codegen::Record record;
  record.Set("SnakeCaseName", data.SnakeCaseName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("TableTypeDef", data.TableTypeDef)
      .Set("TableDef", data.TableDef)
      .Set("ColumnDatas", std::move(columns));
  return common::ScalaFile(data.RelativePath, data.PackName,
                           {"java.time.LocalDateTime", data.SlickImport}, "schema-object-struct",
                           kSchemaObject, std::move(record));
}

void DaoData::LoadFrom(const expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                       const common::Layout& layout) {
  FirstLowerName = schema.Name();
  FirstUpperName = Upper(schema.Name());
  int number = 0;
  for (const FlatField& f : fields) {
    DtoFieldDatas.push_back({f.Name, f.TypeName, ++number, f.IsDatetime, f.IsOption});
    HasDatetime = HasDatetime || f.IsDatetime;
  }
  PackName = layout.Package("infrastructure.dao");
  RelativePath = layout.Path("infrastructure.dao", "Slick" + FirstUpperName + "Dao.scala");
  SlickImport = ProfileImport(layout);
}

codegen::File DaoFile(const DaoData& data) {
  codegen::List fields;
  for (const DtoFieldNumberData& f : data.DtoFieldDatas) {
    fields.emplace_back(codegen::Record()
                            .Set("FirstLowerName", f.FirstLowerName)
                            .Set("TypeName", f.TypeName)
                            .Set("Number", f.Number)
                            .Set("IsDatetime", f.IsDatetime)
                            .Set("IsOption", f.IsOption));
  }
  codegen::Record record;
  record.Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("HasDatetime", data.HasDatetime)
      .Set("DtoFieldDatas", std::move(fields));
  return common::ScalaFile(
      data.RelativePath, data.PackName,
      {"java.time.LocalDateTime", data.SlickImport,
       "scala.concurrent.ExecutionContext.Implicits.global", "scala.concurrent.Future"},
      "dao-object-struct", kDaoObject, std::move(record));
}

void DbIoActionData::LoadFrom(const expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                              const common::Layout& layout) {
  FirstLowerName = schema.Name();
  FirstUpperName = Upper(schema.Name());
  for (const FlatField& f : fields) DbFieldDatas.push_back({f.Name, f.IsDatetime});
  PackName = layout.Package("infrastructure.slick.dbIoAction");
  RelativePath =
      layout.Path("infrastructure.slick.dbIoAction", FirstUpperName + "DbIoAction.scala");
  SlickImport = ProfileImport(layout);
}

codegen::File DbIoActionFile(const DbIoActionData& data) {
  codegen::List fields;
  for (const DbFieldData& f : data.DbFieldDatas) {
    fields.emplace_back(
        codegen::Record().Set("FirstLowerName", f.FirstLowerName).Set("IsDatetime", f.IsDatetime));
  }
  codegen::Record record;
  record.Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("DbFieldDatas", std::move(fields));
  return common::ScalaFile(data.RelativePath, data.PackName,
                           {"java.time.LocalDateTime", "java.time.format.DateTimeFormatter",
                            "slick.dbio.DBIO", data.SlickImport},
                           "db-io-action-object-struct", kDbIoActionObject, std::move(record));
}

}  // namespace vantor::scala_service::read
