/*
 * Assembles the beego ORM persistence framework as one static Framework record. The record points
 * at this package's model field and model file builders, the repository builder instantiated for
 * RepositoryData, the transaction import, and the start-up addition. It is built on the first call
 * to Framework() and the same instance is returned on every call after that.
 */
#include "go_service/domain/beego/persistence.h"

#include "go_service/domain/beego/model.h"
#include "go_service/domain/beego/repository.h"
#include "go_service/start_up.h"

namespace vantor::go_service::domain::beego {
namespace {

// The alias "beegoTransaction" is the qualifier the repository template writes before
// TransactionContext. Renaming it here without renaming it there leaves generated code that does
// not compile.
codegen::golang::ImportSpec TransactionImport(const Settings& settings) {
  return codegen::golang::NewImport("beegoTransaction",
                                    settings.support_library + "/transaction/beego");
}

// RunSyncdb creates the tables of the models registered when it runs: the start-up imports the
// models package, whose init functions register them.
std::optional<codegen::File> StartUpAddition(const dsl::FileReader& files,
                                             const std::string& out_dir,
                                             const EntitySource& entity) {
  // The import path is the project repository followed by the models package, so it stays right
  // for any module path the project declares.
  return BlankImportAddition(files, out_dir, "pkg/infrastructure/beego/init.go",
                             entity.project.Repository + "/pkg/infrastructure/beego/models");
}

}  // namespace

const domain::Framework& Framework() {
  // The entries are positional and must follow the field order of domain::Framework. The false
  // flag matches the template's New...Repository, which returns only the repository, and the null
  // entry leaves that hook unset.
  static const domain::Framework framework{&ModelFields,
                                           &ModelFile,
                                           &RepositoryFileOf<RepositoryData, &RepositoryFile>,
                                           &TransactionImport,
                                           /*repository_new_returns_error=*/false,
                                           nullptr,
                                           &StartUpAddition};
  return framework;
}

}  // namespace vantor::go_service::domain::beego
