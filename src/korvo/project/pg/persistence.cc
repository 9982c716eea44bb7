/*
 * Writes pkg/infrastructure/pg/init.go, the go-pg start-up of the generated service. Its init
 * connects the package-level DB using values from the project's constant package and adds the
 * support library's SQL print hook unless DISABLE_SQL_GENERATE_PRINT is set. Unless
 * DISABLE_CREATE_TABLE is set, it also creates a table for each model in tableModels. Table
 * creation uses IfNotExists, so restarts against an existing database pass, and any other error
 * panics during init.
 */
#include "korvo/project/pg/persistence.h"

#include "codegen/golang/header.h"
#include "korvo/dependencies.h"
#include "korvo/files.h"

namespace vantor::korvo::project::pg {
namespace {

// The models whose tables start-up creates are registered by package-level declarations, which Go
// runs before any init function: `gen domain` appends one per persistence model to this file.
constexpr char kPersistenceInitFun[] = R"(var DB *pg.DB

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
		for _, model := range tableModels {
			err := DB.CreateTable(model, &orm.CreateTableOptions{
				Temp:          false,
				IfNotExists:   true,
				FKConstraints: true,
			})
			if err != nil {
				panic(err)
			}
		}
	}
}
)";

}  // namespace

// Registrations appended later call registerTable from this file's package, so the path, the
// package name and that function's name have to stay as they are.
codegen::File PersistenceInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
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

}  // namespace vantor::korvo::project::pg
