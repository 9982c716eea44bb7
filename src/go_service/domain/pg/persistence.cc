/*
 * Assembles go-pg's Framework table, which Persistence calls through. It provides the transaction
 * import, domain service parts, model and repository functions, and a start-up hook. The start-up
 * hook appends a table registration to pkg/infrastructure/pg/init.go. Framework() returns one
 * static table, so the references Persistence holds stay valid for the whole run.
 */
#include "go_service/domain/pg/persistence.h"

#include "codegen/golang/finalize.h"
#include "codegen/template_registry.h"
#include "go_service/domain/pg/domain_service.h"
#include "go_service/domain/pg/model.h"
#include "go_service/domain/pg/repository.h"
#include "go_service/files.h"
#include "go_service/names.h"
#include "go_service/start_up.h"

namespace vantor::go_service::domain::pg {
namespace {

codegen::golang::ImportSpec TransactionImport(const Settings& settings) {
  // As a simple import, its qualifier is the last path segment, "pg". The repository factory
  // template therefore writes pg.TransactionContext.
  return codegen::golang::SimpleImport(settings.support_library + "/transaction/pg");
}

DomainServiceParts DomainServiceOf(const std::string& name, const dsl::expr::ProjectExpr& project,
                                   const std::string& parent_path, const Settings& settings) {
  DomainServiceData implementation;
  implementation.LoadFrom(name);
  DomainServiceFactoryData factory;
  factory.LoadFrom(name, project, parent_path);
  return {DomainServiceFile(implementation, settings), DomainServiceFactoryFunc(factory, settings)};
}

constexpr char kTableRegistration[] = R"(
// The table of {{ .Name }}, created at start-up when missing.
var _ = registerTable((*models.{{ .Name }})(nil))
)";
VANTOR_BUILTIN_TEMPLATE(
    kTableRegistration, "go/table-registration",
    "pkg/infrastructure/pg/init.go: one model's table, registered for creation at start-up");

// The start-up creates the tables of the models registered in its file: one declaration per model,
// appended once. A start-up without registerTable (written by an earlier version) keeps its own
// list.
std::optional<codegen::File> StartUpAddition(const dsl::FileReader& files,
                                             const std::string& out_dir,
                                             const EntitySource& entity) {
  // The addition is emitted only when the start-up file exists and declares registerTable. It is
  // skipped when the file already contains this model's registration text.
  const std::string path = "pkg/infrastructure/pg/init.go";
  const std::optional<std::string> source = ReadStartUp(files, out_dir, path);
  if (!source || !common::DeclaresFunction(*source, "registerTable")) return std::nullopt;
  const std::string name = NameFormsOf(entity.schema.Name()).FirstUpperName;
  // This searched text is exactly what kTableRegistration renders for the same name, so running
  // the generator again for the same entity appends nothing.
  if (source->find("registerTable((*models." + name + ")(nil))") != std::string::npos) {
    return std::nullopt;
  }
  codegen::Record data;
  data.Set("Name", name);
  // The file holds only the new section and a finalizer that adds the models import, which the
  // registration refers to as models.<Name>.
  codegen::File f;
  f.RelativePath = path;
  f.SectionTemplates.push_back(Section("table-registration", kTableRegistration, std::move(data)));
  f.FinalizeFunc = codegen::golang::GoFinalizer(
      {codegen::golang::SimpleImport(entity.project.Repository + "/pkg/infrastructure/pg/models")});
  return f;
}

}  // namespace

const domain::Framework& Framework() {
  // The initializers follow the field order of domain::Framework. Setting
  // repository_new_returns_error to true makes the repository factory template leave out its extra
  // ", nil".
  static const domain::Framework framework{&ModelFields,
                                           &ModelFile,
                                           &RepositoryFileOf<RepositoryData, &RepositoryFile>,
                                           &TransactionImport,
                                           /*repository_new_returns_error=*/true,
                                           &DomainServiceOf,
                                           &StartUpAddition};
  return framework;
}

}  // namespace vantor::go_service::domain::pg
