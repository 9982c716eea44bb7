/*
 * Produces pkg/infrastructure/pg/init.go from one template section under a header of imports. The
 * generated init connects go-pg's shared DB from the constant package's settings and adds the
 * support library's SQL print hook unless that is switched off. Unless table creation is switched
 * off, it creates each model registered through registerTable inside one transaction, and any
 * error there panics at start-up. Module paths come from the project's repository and the
 * settings' support library.
 */
#include "go_service/project/pg/persistence.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"

namespace vantor::go_service::project::pg {
namespace {

// The models whose tables start-up creates are registered by package-level declarations, which Go
// runs before any init function: `gen domain` appends one per persistence model to this file.
constexpr char kPersistenceInitFun[] = R"go(var DB *pg.DB

// createTablesLock is the advisory lock key the table creation holds.
const createTablesLock = 7305020101

// tableModels are the models whose tables init creates when they are missing.
var tableModels []interface{}

// registerTable adds a model to tableModels; its result only lets a package-level declaration
// call it.
func registerTable(model interface{}) bool {
	tableModels = append(tableModels, model)
	return true
}

func init() {
	DB = pg.Connect(&pg.Options{
		User:     constant.POSTGRESQL_USER,
		Password: constant.POSTGRESQL_PASSWORD,
		Database: constant.POSTGRESQL_DB_NAME,
		Addr:     fmt.Sprintf("%s:%s", constant.POSTGRESQL_HOST, constant.POSTGRESQL_PORT),
	})
	if !constant.DISABLE_SQL_GENERATE_PRINT {
		DB.AddQueryHook(hooks.SqlGeneratePrintHook{})
	}
	if !constant.DISABLE_CREATE_TABLE {
		// Several processes may start at once (go test runs packages in parallel), and two
		// CREATE TABLE IF NOT EXISTS of one table can still collide: the tables are created
		// under a transaction-scoped advisory lock, one process at a time.
		err := DB.RunInTransaction(func(tx *pg.Tx) error {
			if _, err := tx.Exec("SELECT pg_advisory_xact_lock(?)", createTablesLock); err != nil {
				return err
			}
			for _, model := range tableModels {
				err := tx.CreateTable(model, &orm.CreateTableOptions{
					Temp:          false,
					IfNotExists:   true,
					FKConstraints: true,
				})
				if err != nil {
					return err
				}
			}
			return nil
		})
		if err != nil {
			panic(err)
		}
	}
}
)go";
VANTOR_BUILTIN_TEMPLATE(
    kPersistenceInitFun, "go/pg-persistence/persistence-init-fun",
    "pkg/infrastructure/pg/init.go: connects to PostgreSQL and creates the registered tables");

}  // namespace

// Each import serves the template: fmt builds the host:port address, go-pg and its orm package
// give Connect and CreateTableOptions, constant holds the settings, and hooks supplies
// SqlGeneratePrintHook.
codegen::File PersistenceInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  // The section gets no value because the template has no placeholder; its text is copied as it
  // stands.
  return GoFile(
      "pkg/infrastructure/pg/init.go",
      {codegen::golang::Header(
           "pg persistence", "pg",
           {codegen::golang::SimpleImport("fmt"), codegen::golang::SimpleImport(kGoPgModule),
            codegen::golang::SimpleImport(kGoPgOrmPackage),
            codegen::golang::SimpleImport(project.Repository + "/pkg/constant"),
            codegen::golang::NewImport("//_", project.Repository + "/pkg/infrastructure/pg/models"),
            codegen::golang::SimpleImport(settings.support_library + "/persistent/pg/hooks")}),
       Section("persistence-init-fun", kPersistenceInitFun)});
}

}  // namespace vantor::go_service::project::pg
