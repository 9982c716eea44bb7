#include "korvo/project/pg/persistence.h"

#include "codegen/golang/header.h"
#include "korvo/dependencies.h"
#include "korvo/files.h"

namespace vantor::korvo::project::pg {
namespace {

// The model list stays open over two lines: developers add their models there.
constexpr char kPersistenceInitFun[] = R"(var DB *pg.DB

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
		for _, model := range []interface{}{
		} {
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
