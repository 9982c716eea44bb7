/*
 * Builds the Slick-specific read files: the table schema, the Slick DAO that implements the DAO
 * trait, and the DBIO actions that write a service's events into the table. Each struct's LoadFrom
 * walks the same flattened field list in order. Because of that, the table's tuple type, the DAO's
 * row._N positions and the insert tuple all line up column by column. Each File function copies
 * its struct into a Record for a registered template. DbIoActionData also reads the root to find
 * the service named like the schema and its command methods.
 */
#include "scala_service/read/slick.h"

#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "codegen/template_registry.h"
#include "dsl/expr/schema.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::read {
namespace {

namespace expr = dsl::expr;

// A datetime field is stored as this type in the table and in the actions, while the DTO keeps the
// field's own type name.
constexpr char kLocalDateTime[] = "LocalDateTime";
// Appended to the layout's package to form the import of the custom Postgres profile's API.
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
// The table is named after the schema's snake name plus "s", and each column's index is "<schema
// snake>_idx_<column snake>", for example "user_idx_create_time".
VANTOR_BUILTIN_TEMPLATE(kSchemaObject, "scala/schema-object-struct",
                        "Slick: a schema's table definition with its columns and indexes");

// Conditions are optional: each present option adds one, combined with &&; none selects every
// row. A datetime travels as text in the pattern the database actions write.
constexpr char kDaoObject[] = R"(object Slick{{ .FirstUpperName }}Dao {
  def apply(): Slick{{ .FirstUpperName }}Dao = new Slick{{ .FirstUpperName }}Dao()

  class Slick{{ .FirstUpperName }}Dao extends {{ .FirstUpperName }}Dao {
{{- if .HasDatetime }}
    private val dateTimeFormatter = java.time.format.DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss")
{{ end }}
    override def findOne(queryOptions: Map[String, Any]): Future[Option[{{ .FirstUpperName }}Dto]] = {
{{- if .IdCondition }}
      val {{ .FirstLowerName }}Id = queryOptions.get("{{ .FirstLowerName }}Id").map(_.asInstanceOf[{{ .IdTypeName }}])
{{- end }}
      val query = {{ .FirstLowerName }}s.filter { table =>
        List[Option[Rep[Boolean]]](
{{- if .IdCondition }}
          {{ .FirstLowerName }}Id.map(id => {{ .IdCondition }}),
{{- end }}
        ).collect({ case Some(criteria) => criteria }).reduceLeftOption(_ && _).getOrElse(LiteralColumn(true))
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
        List[Option[Rep[Boolean]]](
{{- range .DtoFieldDatas }}
          queryOptions.get("{{ str .FirstLowerName }}").map(value => {{ .Condition }}),
{{- end }}
        ).collect({ case Some(criteria) => criteria }).reduceLeftOption(_ && _).getOrElse(LiteralColumn(true))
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
// Both queries count the filtered rows before offset and limit are applied. findOne uses only its
// first row, and a find whose page comes out empty reports a count of 0 with an empty list.
VANTOR_BUILTIN_TEMPLATE(kDaoObject, "scala/dao-object-struct",
                        "Slick: a schema's DAO, filtering its table by the query options");

// The actions take the domain events of the service named like the schema, one per method the
// service has: a column takes the event's member of its name, a datetime column the time the
// event occurred on, the id column the entity's id; the others start empty.
constexpr char kDbIoActionObject[] = R"(object {{ .FirstUpperName }}DbIoAction {
  def apply(): {{ .FirstUpperName }}DbIoAction = new {{ .FirstUpperName }}DbIoAction()

  class {{ .FirstUpperName }}DbIoAction {
    private val dateTimeFormatter = DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss")
{{- if .HasCreate }}

    def insert{{ .FirstUpperName }}(hadCreate{{ .FirstUpperName }}: HadCreate{{ .FirstUpperName }}): DBIO[Int] = {
      {{ .FirstLowerName }}s += ((
{{- range .InsertValues }}
        {{ . }},
{{- end }}
      ))
    }
{{- end }}
{{- if .HasUpdate }}

    def update{{ .FirstUpperName }}(hadUpdate{{ .FirstUpperName }}: HadUpdate{{ .FirstUpperName }}): DBIO[Vector[Int]] = {
      val selected = {{ .FirstLowerName }}s.filter(_.{{ ident .IdColumn }} === hadUpdate{{ .FirstUpperName }}.{{ .FirstLowerName }}Id)
      DBIO.sequence(Vector[Option[DBIO[Int]]](
{{- range .UpdateValues }}
        {{ . }},
{{- end }}
      ).flatten)
    }
{{- end }}
{{- if .HasRemove }}

    def remove{{ .FirstUpperName }}(hadRemove{{ .FirstUpperName }}: HadRemove{{ .FirstUpperName }}): DBIO[Int] = {
      {{ .FirstLowerName }}s.filter(_.{{ ident .IdColumn }} === hadRemove{{ .FirstUpperName }}.{{ .FirstLowerName }}Id).delete
    }
{{- end }}
  }
}
)";
// A method gets generated only when its flag is set. The update method sequences one UPDATE per
// event member that is present, and the remove method deletes the rows matching the event's id.
VANTOR_BUILTIN_TEMPLATE(
    kDbIoActionObject, "scala/db-io-action-object-struct",
    "Slick: the DBIO actions projecting a service's events into a schema's table");

// For example, Upper("createTime") is "CreateTime", which names the column "idxCreateTime".
std::string Upper(const std::string& name) { return codegen::CamelCase(name, true); }

// For example, Wrapped("String", true) gives "Option[String]", and Wrapped("String", false) gives
// "String".
std::string Wrapped(const std::string& type, bool option) {
  return option ? "Option[" + type + "]" : type;
}

std::string ProfileImport(const common::Layout& layout) { return layout.Package(kProfileTail); }

}  // namespace

// For the fields userId, optional name and datetime createTime, TableTypeDef becomes
// "String,Option[String],LocalDateTime" and TableDef becomes "userId,name,createTime". A comma is
// added only between entries, and with no fields both stay empty.
void SchemaData::LoadFrom(const expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                          const common::Layout& layout) {
  SnakeCaseName = codegen::SnakeCase(schema.Name());
  FirstLowerName = schema.Name();
  FirstUpperName = Upper(schema.Name());
  for (const FlatField& f : fields) {
    const std::string type = f.IsDatetime ? kLocalDateTime : f.TypeName;
    const std::string upper = Upper(f.Name);
    // The members go in the order: upper name, snake name, name as written, column type,
    // optionality, then an index name such as "idxUserId".
    ColumnDatas.push_back(
        {upper, codegen::SnakeCase(f.Name), f.Name, type, f.IsOption, "idx" + upper});
    TableTypeDef += (TableTypeDef.empty() ? "" : ",") + Wrapped(type, f.IsOption);
    // This uses the same Ident transform the template applies to each column's def, so the *
    // projection names the defs exactly.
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
  // LocalDateTime is imported whether or not any column is a datetime.
  return common::ScalaFile(data.RelativePath, data.PackName,
                           {"java.time.LocalDateTime", data.SlickImport}, "schema-object-struct",
                           kSchemaObject, std::move(record));
}

void DaoData::LoadFrom(const expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                       const common::Layout& layout) {
  FirstLowerName = schema.Name();
  FirstUpperName = Upper(schema.Name());
  // An optional column compares to Rep[Option[Boolean]]: an absent value matches nothing.
  auto condition = [](const FlatField& f, const std::string& value) {
    // For an optional name this gives "(table.name ===
    // value.asInstanceOf[String]).getOrElse(false)".
    const std::string c = "table." + codegen::scala::Ident(f.Name) + " === " + value;
    return f.IsOption ? "(" + c + ").getOrElse(false)" : c;
  };
  // Counting starts at 1 to match Scala's tuple accessors, so the first field is read as row._1.
  int number = 0;
  std::string id_column;
  // "<schema>Id" always wins, and "id" is taken only while nothing has been chosen yet. With the
  // fields id and userId in either order, the result is userId.
  for (const FlatField& f : fields) {
    if (f.Name == FirstLowerName + "Id" || (id_column.empty() && f.Name == "id"))
      id_column = f.Name;
  }
  for (const FlatField& f : fields) {
    // The find options carry a datetime as text, so it is parsed in the DAO's pattern before the
    // comparison.
    const std::string value =
        f.IsDatetime ? "LocalDateTime.parse(value.asInstanceOf[String], dateTimeFormatter)"
                     : "value.asInstanceOf[" + f.TypeName + "]";
    DtoFieldDatas.push_back(
        {f.Name, f.TypeName, ++number, f.IsDatetime, f.IsOption, condition(f, value)});
    HasDatetime = HasDatetime || f.IsDatetime;
    // A datetime id gives no IdCondition. findOne's filter list is then empty, so it matches every
    // row and answers with the first one.
    if (f.Name == id_column && !f.IsDatetime) {
      IdTypeName = f.TypeName;
      IdCondition = condition(f, "id");
    }
  }
  PackName = layout.Package("infrastructure.dao");
  RelativePath = layout.Path("infrastructure.dao", "Slick" + FirstUpperName + "Dao.scala");
  SlickImport = ProfileImport(layout);
  // The DTO import must come first, because DaoFile inserts the profile import at index 1, right
  // after it.
  ProjectImports = {
      layout.Package("application.dto") + "." + FirstUpperName + "Dto",
      layout.Package("infrastructure.slick.schema") + "." + FirstUpperName + "Schema._"};
}

codegen::File DaoFile(const DaoData& data) {
  codegen::List fields;
  for (const DtoFieldNumberData& f : data.DtoFieldDatas) {
    fields.emplace_back(codegen::Record()
                            .Set("FirstLowerName", f.FirstLowerName)
                            .Set("TypeName", f.TypeName)
                            .Set("Number", f.Number)
                            .Set("IsDatetime", f.IsDatetime)
                            .Set("IsOption", f.IsOption)
                            .Set("Condition", f.Condition));
  }
  codegen::Record record;
  record.Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("HasDatetime", data.HasDatetime)
      .Set("IdTypeName", data.IdTypeName)
      .Set("IdCondition", data.IdCondition)
      .Set("DtoFieldDatas", std::move(fields));
  // The final import order is the DTO, the profile, Schema._, LocalDateTime, the global
  // ExecutionContext, then Future.
  std::vector<std::string> imports = data.ProjectImports;
  for (const char* i :
       {"java.time.LocalDateTime", "scala.concurrent.ExecutionContext.Implicits.global",
        "scala.concurrent.Future"}) {
    imports.push_back(i);
  }
  imports.insert(imports.begin() + 1, data.SlickImport);
  return common::ScalaFile(data.RelativePath, data.PackName, imports, "dao-object-struct",
                           kDaoObject, std::move(record));
}

// Paths and imports are set before the service lookup, so the file is written even when the schema
// has no service.
void DbIoActionData::LoadFrom(expr::RootExpr& root, const expr::SchemaExpr& schema,
                              const std::vector<FlatField>& fields, const common::Layout& layout) {
  FirstLowerName = schema.Name();
  FirstUpperName = Upper(schema.Name());
  for (const FlatField& f : fields) DbFieldDatas.push_back({f.Name, f.IsDatetime});
  PackName = layout.Package("infrastructure.slick.dbIoAction");
  RelativePath =
      layout.Path("infrastructure.slick.dbIoAction", FirstUpperName + "DbIoAction.scala");
  SlickImport = ProfileImport(layout);
  ProjectImports = {
      layout.Package("infrastructure.slick.schema") + "." + FirstUpperName + "Schema._",
      common::DomainImport(layout, schema.Name())};
  // Without a service, IdColumn stays empty and all three Has flags stay false, so the class holds
  // only the formatter.
  const expr::ServiceExpr* service = root.Service(schema.Name());
  if (service == nullptr) return;
  const std::string id = FirstLowerName + "Id";
  for (const FlatField& f : fields) {
    // This follows the same id rule as DaoData: "<schema>Id" always wins over "id".
    if (f.Name == id || (IdColumn.empty() && f.Name == "id")) IdColumn = f.Name;
  }
  const std::string id_type = common::IdType(root, *service);
  for (const expr::MethodExpr* method : service->Methods) {
    // Only command methods produce events that the table follows; every other kind of method is
    // skipped.
    if (method->Type != "command") continue;
    const expr::Object* flat = common::FlatPayload(root, *method);
    // For the schema "user" this matches "createUser". The insert gets one value per field, in
    // table order.
    if (method->Name == "create" + FirstUpperName) {
      HasCreate = true;
      const std::string had = "hadCreate" + FirstUpperName + ".";
      for (const FlatField& f : fields) {
        const std::string column = Wrapped(f.IsDatetime ? kLocalDateTime : f.TypeName, f.IsOption);
        std::string value;
        // A datetime column takes the event's occurredOn whether or not the payload has a member
        // of that name; an optional column wraps it in Some.
        if (f.IsDatetime) {
          value = "LocalDateTime.parse(" + had + "occurredOn, dateTimeFormatter)";
          if (f.IsOption) value = "Some(" + value + ")";
        } else if (const expr::AttributeExpr* member = flat->Attribute(f.Name)) {
          value = common::Adapt(
              had + codegen::scala::Ident(f.Name),
              common::FlatMemberType({f.Name, const_cast<expr::AttributeExpr*>(member)}, false, id),
              column);
        } else if (f.Name == IdColumn) {
          // When the payload has no member for the id column, the value comes from the event's
          // "<schema>Id" and is adapted from the service's id type.
          value = common::Adapt(had + codegen::scala::Ident(id), id_type, column);
        }
        // Any field still without a value gets its column type's zero value, so the tuple keeps
        // its full length.
        InsertValues.push_back(value.empty() ? common::ZeroValue(column) : value);
      }
    } else if (method->Name == "update" + FirstUpperName && !IdColumn.empty() &&
               flat->Attribute(id) != nullptr) {
      HasUpdate = true;
      const std::string had = "hadUpdate" + FirstUpperName + ".";
      for (const FlatField& f : fields) {
        const expr::AttributeExpr* member = flat->Attribute(f.Name);
        // Fields missing from the payload are left unchanged, and the id columns are skipped
        // because they select the row rather than receive a value.
        if (member == nullptr || f.Name == id || f.Name == IdColumn) continue;
        const std::string column = Wrapped(f.IsDatetime ? kLocalDateTime : f.TypeName, f.IsOption);
        const std::string plain = common::PlainType(
            common::FlatMemberType({f.Name, const_cast<expr::AttributeExpr*>(member)}, false, id));
        // A datetime member is parsed from its own text, not from occurredOn. Other members are
        // adapted from their plain type to the column type, and an empty adaptation skips the
        // field.
        std::string value = f.IsDatetime ? "LocalDateTime.parse(value, dateTimeFormatter)"
                                         : common::Adapt("value", plain, column);
        if (f.IsDatetime && f.IsOption) value = "Some(" + value + ")";
        if (value.empty()) continue;
        const std::string name = codegen::scala::Ident(f.Name);
        const std::string read = had + name;
        // Each member is read as an Option, so an absent member yields None and the template's
        // flatten drops its UPDATE.
        UpdateValues.push_back(read + ".map(value => selected.map(_." + name + ").update(" + value +
                               "))");
      }
    } else if (method->Name == "remove" + FirstUpperName && !IdColumn.empty()) {
      HasRemove = true;
    }
  }
}

codegen::File DbIoActionFile(const DbIoActionData& data) {
  codegen::List fields, inserts, updates;
  for (const DbFieldData& f : data.DbFieldDatas) {
    fields.emplace_back(
        codegen::Record().Set("FirstLowerName", f.FirstLowerName).Set("IsDatetime", f.IsDatetime));
  }
  for (const std::string& v : data.InsertValues) inserts.emplace_back(v);
  for (const std::string& v : data.UpdateValues) updates.emplace_back(v);
  codegen::Record record;
  record.Set("FirstLowerName", data.FirstLowerName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("IdColumn", data.IdColumn)
      .Set("HasCreate", data.HasCreate)
      .Set("HasUpdate", data.HasUpdate)
      .Set("HasRemove", data.HasRemove)
      .Set("InsertValues", std::move(inserts))
      .Set("UpdateValues", std::move(updates))
      .Set("DbFieldDatas", std::move(fields));
  // The imports are the schema and domain imports from LoadFrom, followed by LocalDateTime,
  // DateTimeFormatter, DBIO and the profile API.
  std::vector<std::string> imports = data.ProjectImports;
  for (const std::string& i :
       {std::string("java.time.LocalDateTime"), std::string("java.time.format.DateTimeFormatter"),
        std::string("slick.dbio.DBIO"), data.SlickImport}) {
    imports.push_back(i);
  }
  return common::ScalaFile(data.RelativePath, data.PackName, imports, "db-io-action-object-struct",
                           kDbIoActionObject, std::move(record));
}

}  // namespace vantor::scala_service::read
