/*
 * Builds pkg/infrastructure/beego/init.go in package beego. Its init registers the MySQL driver
 * and the "default" database with beego's ORM, then syncs the tables. The connection settings are
 * the pkg/constant variables written by MysqlConstantFile, so that constant file has to exist in
 * the project for this file to compile.
 */
#include "go_service/project/beego/persistence.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"

namespace vantor::go_service::project::beego {
namespace {

// The connection string is assembled from those constants at package init, and RunSyncdb is called
// with its force argument false.
constexpr char kPersistenceInitFun[] = R"(func init() {
	dbName := constant.MYSQL_DB_NAME
	dbUser := constant.MYSQL_USER
	dbPwd := constant.MYSQL_PASSWORD
	dbHost := constant.MYSQL_HOST
	dbPort := constant.MYSQL_PORT
	dbCharset := constant.MYSQL_CHARSET
	orm.RegisterDriver("mysql", orm.DRMySQL)
	orm.RegisterDataBase("default", "mysql", dbUser+":"+dbPwd+"@tcp("+dbHost+":"+dbPort+")/"+dbName+"?charset="+dbCharset+"&loc=Asia%2FShanghai", 30, 30)
	orm.RunSyncdb("default", false, false)
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kPersistenceInitFun, "go/beego-persistence/persistence-init-fun",
    "pkg/infrastructure/beego/init.go: registers the MySQL database with beego's ORM");

}  // namespace

// The two message-model imports sit under settings.support_library, the project's models import
// under the project's own repository, and the driver is imported under "_" only for its side
// effect.
codegen::File PersistenceInitFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  const std::string& lib = settings.support_library;
  return GoFile(
      "pkg/infrastructure/beego/init.go",
      {codegen::golang::Header(
           "beego persistence", "beego",
           {codegen::golang::SimpleImport(kBeegoOrmPackage),
            codegen::golang::NewImport("_", kMysqlDriverModule),
            codegen::golang::NewImport("//_", lib + "/message/publisher/localMessage/beego/models"),
            codegen::golang::NewImport("//_", lib + "/message/receiver/localMessage/beego/models"),
            codegen::golang::SimpleImport(project.Repository + "/pkg/constant"),
            codegen::golang::NewImport("//_",
                                       project.Repository + "/pkg/infrastructure/beego/models")}),
       Section("persistence-init-fun", kPersistenceInitFun)});
}

}  // namespace vantor::go_service::project::beego
