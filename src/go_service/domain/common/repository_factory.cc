/*
 * Produces the Go function that creates an entity's repository, which is appended to the
 * repository factory file. LoadFrom gathers the names and import paths from the schema and
 * project. RepositoryFactoryFunc fills the template with them and bundles the section with its
 * name and the three imports the generated code refers to. The caller supplies the transaction
 * package and says whether the repository constructor already returns an error.
 */
#include "go_service/domain/common/repository_factory.h"

#include <utility>

#include "codegen/template_registry.h"
#include "go_service/files.h"
#include "go_service/names.h"

namespace vantor::go_service::domain::common {
namespace {

// The generated function reads the optional "transactionContext" entry, leaving it nil when
// absent. A present value of another type makes Go's single-value type assertion panic. When
// NewReturnsError is false, ", nil" is appended so the function still returns (repository, error).
constexpr char kRepositoryFactoryFunc[] = R"(
func Create{{ .FirstUpperName }}Repository(options map[string]interface{}) ({{ .DomainModuleName }}.{{ .FirstUpperName }}Repository, error) {
	var transactionContext *{{ .TransactionPackage }}.TransactionContext
	if value, ok := options["transactionContext"]; ok {
		transactionContext = value.(*{{ .TransactionPackage }}.TransactionContext)
	}
	return repository.New{{ .FirstUpperName }}Repository(transactionContext){{ if not .NewReturnsError }}, nil{{ end }}
}
)";
VANTOR_BUILTIN_TEMPLATE(kRepositoryFactoryFunc, "go/repository-factory-func",
                        "repository factory: Create...Repository, one per entity");

// How code refers to an import: its alias, or its path's last segment.
std::string Qualifier(const codegen::golang::ImportSpec& spec) {
  // With no alias, rfind gives npos when the path has no '/', and npos + 1 wraps to 0, so the
  // whole path is used. For example "lib/transaction/pg" gives "pg", which the template then
  // writes as pg.TransactionContext.
  return spec.Name.empty() ? spec.Path.substr(spec.Path.rfind('/') + 1) : spec.Name;
}

}  // namespace

void RepositoryFactoryData::LoadFrom(const dsl::expr::SchemaExpr& schema,
                                     const dsl::expr::ProjectExpr& project,
                                     const std::string& parent_path) {
  FirstUpperName = NameFormsOf(schema.Name()).FirstUpperName;
  DomainModuleName = DomainQualifier(parent_path);
  DomainImportPath = go_service::DomainImportPath(project.Repository, parent_path);
  ProjectRepository = project.Repository;
}

FactoryFunction RepositoryFactoryFunc(const RepositoryFactoryData& data,
                                      codegen::golang::ImportSpec transaction,
                                      bool new_returns_error) {
  codegen::Record r;
  r.Set("FirstUpperName", data.FirstUpperName)
      .Set("DomainModuleName", data.DomainModuleName)
      .Set("TransactionPackage", Qualifier(transaction))
      .Set("NewReturnsError", new_returns_error);
  // The imports match the template's three qualifiers: the transaction package, the domain package
  // aliased to DomainModuleName, and the repository package, whose last segment "repository" is
  // the name used in repository.New....
  return {
      data.FuncName(),
      Section("repository-factory-func", kRepositoryFactoryFunc, r),
      {std::move(transaction), ImportAs(data.DomainModuleName, data.DomainImportPath),
       codegen::golang::SimpleImport(data.ProjectRepository + "/pkg/infrastructure/repository")}};
}

}  // namespace vantor::go_service::domain::common
