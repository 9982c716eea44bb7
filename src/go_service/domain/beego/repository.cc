/*
 * Generates an entity's Go repository on beego ORM. LoadFrom derives names, the domain qualifier,
 * the import path and the query filters from the schema, the project and the parent path.
 * RepositoryFile copies those into a template record and emits one Go file: a header of imports
 * followed by the repository-content section. The template writes the names orm, beegoPersistent,
 * beegoTransaction, tool_funs and models, so each of them must match an import that RepositoryFile
 * declares.
 */
#include "go_service/domain/beego/repository.h"

#include "codegen/golang/header.h"
#include "codegen/golang/naming.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"
#include "go_service/names.h"

namespace vantor::go_service::domain::beego {
namespace {

// Entities are made as zero values of the domain struct and filled from the model; the domain
// package declares no constructor. A new entity takes the id the database gave its row. The query
// options are the list query's fields under their JSON names ("offset", "limit"), of any integer
// type; a list is never nil, so that an empty table answers [] rather than null.
constexpr char kRepositoryContent[] = R"(
type {{ .FirstUpperName }}Repository struct {
	transactionContext *beegoTransaction.TransactionContext
}

func (repository *{{ .FirstUpperName }}Repository) getOrmer() orm.Ormer {
	if repository.transactionContext != nil {
		return repository.transactionContext.Ormer
	}
	return orm.NewOrm()
}

func (repository *{{ .FirstUpperName }}Repository) nextIdentify() (int64, error) {
	return 0, nil
}

func (repository *{{ .FirstUpperName }}Repository) Save({{ .VarName }} *{{ .DomainPackage }}.{{ .FirstUpperName }}) (*{{ .DomainPackage }}.{{ .FirstUpperName }}, error) {
	ormer := repository.getOrmer()
	{{ .FirstLowerName }}Model := new(models.{{ .FirstUpperName }})
	if err := beegoPersistent.TransformDomainModelToBeegoModel({{ .VarName }}, {{ .FirstLowerName }}Model); err != nil {
		return {{ .VarName }}, err
	}
	if {{ .FirstLowerName }}Model.Id == 0 {
		id, err := repository.nextIdentify()
		if err != nil {
			return {{ .VarName }}, err
		}
		{{ .FirstLowerName }}Model.Id = id
		insertedId, err := ormer.Insert({{ .FirstLowerName }}Model)
		if err != nil {
			return {{ .VarName }}, err
		}
		{{ .VarName }}.Id = insertedId
	} else {
		if _, err := ormer.Update({{ .FirstLowerName }}Model); err != nil {
			return {{ .VarName }}, err
		}
	}
	return {{ .VarName }}, nil
}

func (repository *{{ .FirstUpperName }}Repository) Remove({{ .VarName }} *{{ .DomainPackage }}.{{ .FirstUpperName }}) (*{{ .DomainPackage }}.{{ .FirstUpperName }}, error) {
	ormer := repository.getOrmer()
	{{ .FirstLowerName }}Model := new(models.{{ .FirstUpperName }})
	if err := beegoPersistent.TransformDomainModelToBeegoModel({{ .VarName }}, {{ .FirstLowerName }}Model); err != nil {
		return nil, err
	}
	if num, err := ormer.Delete({{ .FirstLowerName }}Model); err != nil || num == 0 {
		return nil, err
	}
	return {{ .VarName }}, nil
}

func (repository *{{ .FirstUpperName }}Repository) FindOne(queryOptions map[string]interface{}) (*{{ .DomainPackage }}.{{ .FirstUpperName }}, error) {
	ormer := repository.getOrmer()
	query := ormer.QueryTable("{{ .FirstLowerName }}s")
	if {{ .FirstLowerName }}Id, ok := queryOptions["{{ .FirstLowerName }}Id"]; ok {
		query = query.Filter("Id", {{ .FirstLowerName }}Id)
	}
	{{ .FirstLowerName }}Model := new(models.{{ .FirstUpperName }})
	if err := query.One({{ .FirstLowerName }}Model); err != nil {
		if err == orm.ErrNoRows {
			// No such row: the caller answers "not found".
			return nil, nil
		}
		return nil, err
	}
	{{ .VarName }} := &{{ .DomainPackage }}.{{ .FirstUpperName }}{}
	if err := beegoPersistent.TransformBeegoModelToDomainModel({{ .VarName }}, {{ .FirstLowerName }}Model); err != nil {
		return {{ .VarName }}, err
	}
	return {{ .VarName }}, nil
}

func (repository *{{ .FirstUpperName }}Repository) Find(queryOptions map[string]interface{}) (int64, []*{{ .DomainPackage }}.{{ .FirstUpperName }}, error) {
	ormer := repository.getOrmer()
	query := ormer.QueryTable("{{ .FirstLowerName }}s")
{{- range .Filters }}
	if value, ok := queryOptions["{{ .Key }}"]; ok {
		query = query.Filter("{{ .Target }}", value)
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
	count, err := query.Count()
	if err != nil {
		return 0, nil, err
	}
	var {{ .FirstLowerName }}Models []*models.{{ .FirstUpperName }}
	if _, err := query.OrderBy("-Id").All(&{{ .FirstLowerName }}Models); err != nil {
		return 0, nil, err
	}
	{{ .FirstLowerName }}s := []*{{ .DomainPackage }}.{{ .FirstUpperName }}{}
	for _, {{ .FirstLowerName }}Model := range {{ .FirstLowerName }}Models {
		{{ .VarName }} := &{{ .DomainPackage }}.{{ .FirstUpperName }}{}
		if err := beegoPersistent.TransformBeegoModelToDomainModel({{ .VarName }}, {{ .FirstLowerName }}Model); err != nil {
			return 0, nil, err
		}
		{{ .FirstLowerName }}s = append({{ .FirstLowerName }}s, {{ .VarName }})
	}
	return count, {{ .FirstLowerName }}s, nil
}

func New{{ .FirstUpperName }}Repository(transactionContext *beegoTransaction.TransactionContext) *{{ .FirstUpperName }}Repository {
	return &{{ .FirstUpperName }}Repository{transactionContext: transactionContext}
}
)";
// In the template, Save inserts when the model's Id is zero and writes the returned id back onto
// the entity; any other Id is updated. The table name is FirstLowerName plus "s", so "order"
// queries "orders", and FindOne filters on Id only when the map holds "orderId". In Find, an
// absent or negative offset becomes 0 and an absent or negative limit becomes 20. For example,
// {"offset": -1, "limit": 5} yields Offset(0) and Limit(5), and rows come back newest Id first.
VANTOR_BUILTIN_TEMPLATE(
    kRepositoryContent, "go/repository-content",
    "beego ORM repository: the whole repository of an entity (Save, Remove, FindOne, Find)");

}  // namespace

void RepositoryData::LoadFrom(const dsl::expr::SchemaExpr& schema,
                              const dsl::expr::ProjectExpr& project,
                              const std::string& parent_path) {
  // The name forms are taken from the schema name alone, so every template identifier for the
  // entity agrees with the other generated files that use the same NameFormsOf.
  NameForms names = NameFormsOf(schema.Name());
  projectRepository = project.Repository;
  SnakeCaseName = names.SnakeCaseName;
  FirstLowerName = names.FirstLowerName;
  VarName = names.VarName;
  FirstUpperName = names.FirstUpperName;
  // Both the qualifier and the import path come from parent_path, so the ImportAs in
  // RepositoryFile binds exactly the qualifier the template writes before the entity type.
  DomainPackage = DomainQualifier(parent_path);
  DomainImportPath = go_service::DomainImportPath(project.Repository, parent_path);
  // Each member name is passed through Goify with an upper-case first letter to give the model
  // field that a filter targets. The template reads each filter's Key and Target.
  Filters =
      QueryFilters(schema, [](const std::string& m) { return codegen::golang::Goify(m, true); });
}

codegen::File RepositoryFile(const RepositoryData& data, const Settings& settings) {
  codegen::Record r;
  // DomainImportPath is not put in the record because the template never reads it; it is used only
  // for the header's import.
  r.Set("projectRepository", data.projectRepository)
      .Set("SnakeCaseName", data.SnakeCaseName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("VarName", data.VarName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("DomainPackage", data.DomainPackage)
      .Set("Filters", data.Filters);
  // The persistent, transaction and tool_funs imports all sit under the configured support library
  // root.
  const std::string& lib = settings.support_library;
  // SnakeCaseName "sales_order", for example, yields
  // pkg/infrastructure/repository/beego_sales_order_repository.go.
  return GoFile("pkg/infrastructure/repository/beego_" + data.SnakeCaseName + "_repository.go",
                {codegen::golang::Header(
                     "beego repository", "repository",
                     {codegen::golang::SimpleImport(kBeegoOrmPackage),
                      codegen::golang::NewImport("beegoPersistent", lib + "/persistent/beego"),
                      codegen::golang::NewImport("beegoTransaction", lib + "/transaction/beego"),
                      codegen::golang::SimpleImport(lib + "/utils/tool_funs"),
                      ImportAs(data.DomainPackage, data.DomainImportPath),
                      codegen::golang::SimpleImport(data.projectRepository +
                                                    "/pkg/infrastructure/beego/models")}),
                 Section("repository-content", kRepositoryContent, std::move(r))});
}

}  // namespace vantor::go_service::domain::beego
