/*
 * Generates an entity's go-pg repository Go file from its schema. RepositoryData::LoadFrom walks
 * the schema's top-level members once. It builds the column, scan and value lists of the insert
 * and update statements, then joins each list into the comma-separated text the Save template
 * splices in. ToValue turns the filled data into the one record every section template reads.
 * RepositoryFile then emits, after an import header, the struct, nextIdentify, Save, Remove,
 * FindOne, Find, the model-to-entity copy and the constructor, in that order, so LoadFrom must run
 * before it.
 */
#include "go_service/domain/pg/repository.h"

#include "codegen/golang/header.h"
#include "codegen/golang/naming.h"
#include "codegen/naming.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/domain/pg/column.h"
#include "go_service/domain/pg/model.h"
#include "go_service/files.h"
#include "go_service/names.h"

namespace vantor::go_service::domain::pg {
namespace {

// Each template is Go source with Go template actions, and every placeholder is a key ToValue
// sets. The repository holds only the transaction context, and every generated method takes its
// go-pg transaction from PgTx.
constexpr char kRepositoryStruct[] = R"(
type {{ .FirstUpperName }}Repository struct {
	transactionContext *pgTransaction.TransactionContext
}
)";
VANTOR_BUILTIN_TEMPLATE(kRepositoryStruct, "go/repository-struct",
                        "go-pg repository: the repository struct holding its transaction context");

// The generated nextIdentify returns 0 and no error; Save calls it before an insert and looks only
// at its error, so a new row's id comes from the column DEFAULT and RETURNING.
constexpr char kRepositoryNextIdentifyFunc[] = R"(
func (repository *{{ .FirstUpperName }}Repository) nextIdentify() (int64, error) {
	return 0, nil
}
)";
VANTOR_BUILTIN_TEMPLATE(kRepositoryNextIdentifyFunc, "go/repository-next-identify-func",
                        "go-pg repository: nextIdentify, the hook for a new row's id");

// The values follow the statement on its line, so an empty value list still parses.
constexpr char kRepositorySaveFunc[] = R"(
func (repository *{{ .FirstUpperName }}Repository) Save({{ .VarName }} *{{ .ParentPath }}.{{ .FirstUpperName }}) (*{{ .ParentPath }}.{{ .FirstUpperName }}, error) {
	tx := repository.transactionContext.PgTx
	if {{ .VarName }}.Identify() == nil {
		_, err := repository.nextIdentify()
		if err != nil {
			return {{ .VarName }}, err
		}
		if _, err := tx.QueryOne(
			pg.Scan({{ .InsertScanStr }}),
			"INSERT INTO \"{{ .SnakeCaseName }}s\" ({{ .InsertSqlIntoStr }}) VALUES ({{ .InsertSqlValuesStr }}) RETURNING {{ .InsertSqlReturningStr }}",
			{{ .InsertValueStr }}); err != nil {
			return {{ .VarName }}, err
		}
	} else {
		if _, err := tx.QueryOne(
			pg.Scan({{ .UpdateScanStr }}),
			"UPDATE \"{{ .SnakeCaseName }}s\" SET {{ .UpdateSqlSetStr }} WHERE id=? RETURNING {{ .UpdateSqlReturningStr }}",
			{{ .UpdateValueStr }}); err != nil {
			return {{ .VarName }}, err
		}
	}
	return {{ .VarName }}, nil
}
)";
// In the Save template, a nil Identify() picks INSERT and anything else picks UPDATE. Both
// statements return their columns, and pg.Scan writes them back into the entity's fields, so an id
// the database filled lands in the entity. For orderItem the update reads SET \"create_time\"=?,
// \"codes\"=? and binds CreateTime, pg.Array(Codes), Identify(), the last one filling WHERE id=?.
VANTOR_BUILTIN_TEMPLATE(kRepositorySaveFunc, "go/repository-save-func",
                        "go-pg repository: Save, inserting a new entity or updating a stored one");

// Remove deletes by primary key through a model holding only Id; the Identify().(int64) assertion
// requires the identity to be an int64, and any other dynamic type panics at run time.
constexpr char kRepositoryRemoveFunc[] = R"(
func (repository *{{ .FirstUpperName }}Repository) Remove({{ .VarName }} *{{ .ParentPath }}.{{ .FirstUpperName }}) (*{{ .ParentPath }}.{{ .FirstUpperName }}, error) {
	tx := repository.transactionContext.PgTx
	{{ .FirstLowerName }}Model := new(models.{{ .FirstUpperName }})
	{{ .FirstLowerName }}Model.Id = {{ .VarName }}.Identify().(int64)
	if _, err := tx.Model({{ .FirstLowerName }}Model).WherePK().Delete(); err != nil {
		return {{ .VarName }}, err
	}
	return {{ .VarName }}, nil
}
)";
VANTOR_BUILTIN_TEMPLATE(kRepositoryRemoveFunc, "go/repository-remove-func",
                        "go-pg repository: Remove, deleting an entity's row");

// FindOne filters only on the option "<name>Id", for user "userId", and ignores other keys;
// without that option it takes the first row. No row and a row whose Id is 0 both give a nil
// entity with a nil error.
constexpr char kRepositoryFindOneFunc[] = R"(
func (repository *{{ .FirstUpperName }}Repository) FindOne(queryOptions map[string]interface{}) (*{{ .ParentPath }}.{{ .FirstUpperName }}, error) {
	tx := repository.transactionContext.PgTx
	{{ .FirstLowerName }}Model := new(models.{{ .FirstUpperName }})
	query := tx.Model({{ .FirstLowerName }}Model)
	if {{ .FirstLowerName }}Id, ok := queryOptions["{{ .FirstLowerName }}Id"]; ok {
		query = query.Where("?TableAlias.id = ?", {{ .FirstLowerName }}Id)
	}
	if err := query.First(); err != nil {
		if err == pg.ErrNoRows {
			// No such row: the caller answers "not found".
			return nil, nil
		}
		return nil, err
	}
	if {{ .FirstLowerName }}Model.Id == 0 {
		return nil, nil
	} else {
		return repository.transformPgModelToDomainModel({{ .FirstLowerName }}Model)
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(kRepositoryFindOneFunc, "go/repository-find-one-func",
                        "go-pg repository: FindOne, the entity matching the query options");

// Find adds one equality Where per Filters entry whose Key is in the options, against its Target
// column. An offset or limit that is absent or negative falls back to 0 and 20, so {"limit": -1}
// still returns at most 20 rows, highest id first. If a conversion fails, Find returns 0 and the
// entities converted so far.
constexpr char kRepositoryFindFunc[] = R"(
func (repository *{{ .FirstUpperName }}Repository) Find(queryOptions map[string]interface{}) (int64, []*{{ .ParentPath }}.{{ .FirstUpperName }}, error) {
	tx := repository.transactionContext.PgTx
	var {{ .FirstLowerName }}Models []*models.{{ .FirstUpperName }}
	{{ .FirstLowerName }}s := make([]*{{ .ParentPath }}.{{ .FirstUpperName }}, 0)
	query := tx.Model(&{{ .FirstLowerName }}Models)
{{- range .Filters }}
	if value, ok := queryOptions["{{ .Key }}"]; ok {
		query = query.Where("?TableAlias.{{ .Target }} = ?", value)
	}
{{- end }}
	if offset, ok := tool_funs.IntOption(queryOptions, "offset"); ok && offset > -1 {
		query = query.Offset(offset)
	} else {
		query = query.Offset(0)
	}
	if limit, ok := tool_funs.IntOption(queryOptions, "limit"); ok && limit > -1 {
		query = query.Limit(limit)
	} else {
		query = query.Limit(20)
	}
	if count, err := query.Order("id DESC").SelectAndCount(); err != nil {
		return 0, {{ .FirstLowerName }}s, err
	} else {
		for _, {{ .FirstLowerName }}Model := range {{ .FirstLowerName }}Models {
			if {{ .VarName }}, err := repository.transformPgModelToDomainModel({{ .FirstLowerName }}Model); err != nil {
				return 0, {{ .FirstLowerName }}s, err
			} else {
				{{ .FirstLowerName }}s = append({{ .FirstLowerName }}s, {{ .VarName }})
			}
		}
		return int64(count), {{ .FirstLowerName }}s, nil
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kRepositoryFindFunc, "go/repository-find-func",
    "go-pg repository: Find, the count and a page of entities matching the filters");

// The copy pairs each model field with the entity field of the same Go name, one line per
// ModelFields entry; inside range, $ reaches the top record for FirstLowerName.
constexpr char kRepositoryTransformPgModelToDomainModelFunc[] = R"(
func (repository *{{ .FirstUpperName }}Repository) transformPgModelToDomainModel({{ .FirstLowerName }}Model *models.{{ .FirstUpperName }}) (*{{ .ParentPath }}.{{ .FirstUpperName }}, error) {
	return &{{ .ParentPath }}.{{ .FirstUpperName }}{
{{- range .ModelFields }}
		{{ .FieldFirstUpperName }}: {{ $.FirstLowerName }}Model.{{ .FieldFirstUpperName }},
{{- end }}
	}, nil
}
)";
VANTOR_BUILTIN_TEMPLATE(kRepositoryTransformPgModelToDomainModelFunc,
                        "go/repository-transform-pg-model-to-domain-model-func",
                        "go-pg repository: copies a pg model's fields into the domain entity");

// A nil transaction context yields an error instead of a repository, so a repository built here
// always carries a context for PgTx.
constexpr char kRepositoryNewFunc[] = R"(
func New{{ .FirstUpperName }}Repository(transactionContext *pgTransaction.TransactionContext) (*{{ .FirstUpperName }}Repository, error) {
	if transactionContext == nil {
		return nil, fmt.Errorf("transactionContext参数不能为nil")
	} else {
		return &{{ .FirstUpperName }}Repository{
			transactionContext: transactionContext,
		}, nil
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(kRepositoryNewFunc, "go/repository-new-func",
                        "go-pg repository: the New...Repository constructor");

// Puts ", " between items: {"a","b"} gives "a, b", one item gives itself, and an empty list gives
// the empty string.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out;
}

// Builds the record the templates read: each scalar field under its own name, ModelFields as a
// list of one-key records for the transform template's range, and Filters as given.
// DomainImportPath stays out of the record because RepositoryFile uses it directly for the import.
codegen::Value ToValue(const RepositoryData& d) {
  codegen::List fields;
  for (const modelField& f : d.ModelFields) {
    codegen::Record r;
    r.Set("FieldFirstUpperName", f.FieldFirstUpperName);
    fields.emplace_back(std::move(r));
  }
  codegen::Record r;
  r.Set("ParentPath", d.ParentPath)
      .Set("ProjectRepository", d.ProjectRepository)
      .Set("SnakeCaseName", d.SnakeCaseName)
      .Set("FirstLowerName", d.FirstLowerName)
      .Set("VarName", d.VarName)
      .Set("FirstUpperName", d.FirstUpperName)
      .Set("InsertScanStr", d.InsertScanStr)
      .Set("InsertSqlIntoStr", d.InsertSqlIntoStr)
      .Set("InsertSqlValuesStr", d.InsertSqlValuesStr)
      .Set("InsertSqlReturningStr", d.InsertSqlReturningStr)
      .Set("InsertValueStr", d.InsertValueStr)
      .Set("UpdateScanStr", d.UpdateScanStr)
      .Set("UpdateSqlSetStr", d.UpdateSqlSetStr)
      .Set("UpdateSqlReturningStr", d.UpdateSqlReturningStr)
      .Set("UpdateValueStr", d.UpdateValueStr)
      .Set("ModelFields", std::move(fields))
      .Set("Filters", d.Filters);
  return r;
}

}  // namespace

void RepositoryData::LoadFrom(const dsl::expr::SchemaExpr& schema,
                              const dsl::expr::ProjectExpr& project,
                              const std::string& parent_path) {
  NameForms names = NameFormsOf(schema.Name());
  ParentPath = DomainQualifier(parent_path);
  DomainImportPath = go_service::DomainImportPath(project.Repository, parent_path);
  ProjectRepository = project.Repository;
  SnakeCaseName = names.SnakeCaseName;
  FirstLowerName = names.FirstLowerName;
  VarName = names.VarName;
  FirstUpperName = names.FirstUpperName;

  std::vector<std::string> insert_scan, insert_into, insert_values, insert_returning, insert_value;
  std::vector<std::string> update_scan, update_value, update_set, update_returning;
  // ModelFields is cleared so that a second LoadFrom does not add to the first; every string field
  // below is reassigned.
  ModelFields.clear();
  for (const dsl::expr::NamedAttributeExpr& m : SchemaObject(schema)) {
    // Each member gives the Go field Goify makes, the reference VarName.Field, and a column in
    // backslash-escaped quotes, since the column lands inside a Go string literal; array members
    // scan and bind through pg.Array.
    const std::string field = codegen::golang::Goify(m.Name, true);
    const std::string ref = VarName + "." + field;
    const std::string column = QuotedColumn(m.Name);
    const bool array = IsPgArray(m.Attribute->Type);
    const std::string scan = array ? "pg.Array(&" + ref + ")" : "&" + ref;
    const std::string value = array ? "pg.Array(" + ref + ")" : ref;
    insert_scan.push_back(scan);
    insert_into.push_back(column);
    insert_returning.push_back(column);
    // The id is in the insert's column and RETURNING lists but takes DEFAULT and binds nothing,
    // and it is left out of every update list, where it only selects the row.
    if (m.Name == "id") {
      insert_values.push_back("DEFAULT");
    } else {
      insert_values.push_back("?");
      insert_value.push_back(value);
      update_scan.push_back(scan);
      update_value.push_back(value);
      update_set.push_back(column + "=?");
      update_returning.push_back(column);
    }
    ModelFields.push_back({field});
  }
  // Appended after the loop so that Identify() binds the last placeholder, the one in WHERE id=?.
  update_value.push_back(VarName + ".Identify()");
  Filters = QueryFilters(schema, [](const std::string& m) { return QuotedColumn(m); });

  // For the test's orderItem (id, createTime, codes), InsertSqlValuesStr is DEFAULT, ?, ? and
  // InsertValueStr binds CreateTime and pg.Array(Codes) to the two placeholders in that order.
  InsertScanStr = Join(insert_scan);
  InsertSqlIntoStr = Join(insert_into);
  InsertSqlValuesStr = Join(insert_values);
  InsertSqlReturningStr = Join(insert_returning);
  InsertValueStr = Join(insert_value);
  UpdateScanStr = Join(update_scan);
  UpdateSqlSetStr = Join(update_set);
  UpdateSqlReturningStr = Join(update_returning);
  UpdateValueStr = Join(update_value);
}

// Every section gets the same record. The header imports the domain package under its ParentPath
// alias, the project's models package, and the support library's pg transaction package as
// pgTransaction along with tool_funs, the names the templates use.
codegen::File RepositoryFile(const RepositoryData& data, const Settings& settings) {
  codegen::Value v = ToValue(data);
  return GoFile(
      "pkg/infrastructure/repository/pg_" + data.SnakeCaseName + "_repository.go",
      {codegen::golang::Header(
           "pg repository", "repository",
           {codegen::golang::SimpleImport("fmt"), codegen::golang::SimpleImport(kGoPgModule),
            ImportAs(data.ParentPath, data.DomainImportPath),
            codegen::golang::SimpleImport(data.ProjectRepository + "/pkg/infrastructure/pg/models"),
            codegen::golang::NewImport("pgTransaction",
                                       settings.support_library + "/transaction/pg"),
            codegen::golang::SimpleImport(settings.support_library + "/utils/tool_funs")}),
       Section("repository-struct", kRepositoryStruct, v),
       Section("repository-next-identify-func", kRepositoryNextIdentifyFunc, v),
       Section("repository-save-func", kRepositorySaveFunc, v),
       Section("repository-remove-func", kRepositoryRemoveFunc, v),
       Section("repository-find-one-func", kRepositoryFindOneFunc, v),
       Section("repository-find-func", kRepositoryFindFunc, v),
       Section("repository-transform-pg-model-to-domain-model-func",
               kRepositoryTransformPgModelToDomainModelFunc, v),
       Section("repository-new-func", kRepositoryNewFunc, v)});
}

}  // namespace vantor::go_service::domain::pg
