/*
 * Produces the Go factory function that builds one schema's repository inside a caller-supplied
 * transaction. LoadFrom fills RepositoryFactoryData with the schema's first-upper name, the domain
 * package and its import path, and the project repository. RepositoryFactoryFunc then renders the
 * template with the two names and attaches the three imports the generated code uses.
 */
#include "korvo/domain/pg/repository_factory.h"

#include "korvo/files.h"
#include "korvo/domain/common/names.h"

namespace vantor::korvo::domain::pg {
namespace {

// `pg` is the support library's transaction package, imported under its own name.
constexpr char kRepositoryFactoryFunc[] = R"(
func Create{{ .FirstUpperName }}Repository(options map[string]interface{}) ({{ .DomainModuleName }}.{{ .FirstUpperName }}Repository, error) {
	var transactionContext *pg.TransactionContext
	if value, ok := options["transactionContext"]; ok {
		transactionContext = value.(*pg.TransactionContext)
	}
	return repository.New{{ .FirstUpperName }}Repository(transactionContext)
}
)";

}  // namespace

void RepositoryFactoryData::LoadFrom(const dsl::expr::SchemaExpr& schema,
                                     const dsl::expr::ProjectExpr& project,
                                     const std::string& parent_path) {
  FirstUpperName = common::NameFormsOf(schema.Name()).FirstUpperName;
  DomainModuleName = common::DomainPackage(parent_path);
  DomainImportPath = common::DomainImportPath(project.Repository, parent_path);
  ProjectRepository = project.Repository;
}

// In the generated Go, a missing "transactionContext" key leaves a nil context for the repository
// constructor, and a value of any other type makes the single-value type assertion panic.
common::FactoryFunction RepositoryFactoryFunc(const RepositoryFactoryData& data,
                                               const Settings& settings) {
  codegen::Record r;
  r.Set("FirstUpperName", data.FirstUpperName).Set("DomainModuleName", data.DomainModuleName);
  return {data.FuncName(), Section("repository-factory-func", kRepositoryFactoryFunc, r),
          {codegen::golang::SimpleImport(settings.support_library + "/transaction/pg"),
               codegen::golang::SimpleImport(data.DomainImportPath),
               codegen::golang::SimpleImport(data.ProjectRepository + "/pkg/infrastructure/repository")}};
}

}  // namespace vantor::korvo::domain::pg
