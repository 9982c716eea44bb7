/*
 * Builds the files of the Go package pkg/constant. Each file pairs a template of package-level
 * settings with an init that replaces a setting by its environment variable when that variable is
 * non-empty. ConstantPackageFile is the single builder: every file gets the same header, importing
 * only os, and both of its sections get the project name as data. The variables in the MySQL file
 * are the ones the beego persistence init reads.
 */
#include "go_service/project/common/constant.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::common {
namespace {

// SERVICE_NAME is a const, fixed to the project name when the file is generated; LOG_LEVEL is a
// var so that init can replace it.
constexpr char kConstantVar[] = R"(const SERVICE_NAME = "{{.name}}"

var LOG_LEVEL = "debug"
)";
VANTOR_BUILTIN_TEMPLATE(
    kConstantVar, "go/constant-var",
    "pkg/constant/common.go: the SERVICE_NAME constant and the LOG_LEVEL setting");

// os.Getenv returns "" both when the variable is unset and when it is empty, so either case keeps
// the default "debug".
constexpr char kConstantInitFun[] = R"(
func init() {
	if os.Getenv("LOG_LEVEL") != "" {
		LOG_LEVEL = os.Getenv("LOG_LEVEL")
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(kConstantInitFun, "go/constant-init-fun",
                        "pkg/constant/common.go: init reading LOG_LEVEL from the environment");

constexpr char kMomConstantVar[] = R"(var KAFKA_HOSTS = ""
)";
VANTOR_BUILTIN_TEMPLATE(kMomConstantVar, "go/mom-constant-var",
                        "pkg/constant/kafka.go: the KAFKA_HOSTS setting");

constexpr char kMomConstantInitFun[] = R"(
func init() {
	if os.Getenv("KAFKA_HOSTS") != "" {
		KAFKA_HOSTS = os.Getenv("KAFKA_HOSTS")
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(kMomConstantInitFun, "go/mom-constant-init-fun",
                        "pkg/constant/kafka.go: init reading KAFKA_HOSTS from the environment");

// The database name defaults to the project name followed by "_dev": project "shop" -> "shop_dev".
constexpr char kPersistenceConstantVar[] = R"(var MYSQL_DB_NAME = "{{.name}}_dev"
var MYSQL_USER = "root"
var MYSQL_PASSWORD = ""
var MYSQL_HOST = ""
var MYSQL_PORT = "3306"
var MYSQL_CHARSET = "utf8"
)";
VANTOR_BUILTIN_TEMPLATE(kPersistenceConstantVar, "go/mysql-constant/persistence-constant-var",
                        "pkg/constant/mysql.go: the MySQL settings with their defaults");

// Each variable is tested on its own, so any subset of them can come from the environment; an
// empty value keeps its default.
constexpr char kPersistenceConstantInitFun[] = R"(
func init() {
	if os.Getenv("MYSQL_DB_NAME") != "" {
		MYSQL_DB_NAME = os.Getenv("MYSQL_DB_NAME")
	}
	if os.Getenv("MYSQL_USER") != "" {
		MYSQL_USER = os.Getenv("MYSQL_USER")
	}
	if os.Getenv("MYSQL_PASSWORD") != "" {
		MYSQL_PASSWORD = os.Getenv("MYSQL_PASSWORD")
	}
	if os.Getenv("MYSQL_HOST") != "" {
		MYSQL_HOST = os.Getenv("MYSQL_HOST")
	}
	if os.Getenv("MYSQL_PORT") != "" {
		MYSQL_PORT = os.Getenv("MYSQL_PORT")
	}
	if os.Getenv("MYSQL_CHARSET") != "" {
		MYSQL_CHARSET = os.Getenv("MYSQL_CHARSET")
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kPersistenceConstantInitFun, "go/mysql-constant/persistence-constant-init-fun",
    "pkg/constant/mysql.go: init reading the MySQL settings from the environment");

codegen::File ConstantPackageFile(const std::string& path, const dsl::expr::ProjectExpr& project,
                                  const char* var_name, const char* var_source,
                                  const char* init_name, const char* init_source) {
  // Both sections get NameData(project.Name) even where a template does not use the name, so one
  // builder serves all three files.
  return GoFile(
      path, {codegen::golang::Header("constant", "constant", {codegen::golang::SimpleImport("os")}),
             Section(var_name, var_source, NameData(project.Name)),
             Section(init_name, init_source, NameData(project.Name))});
}

}  // namespace

codegen::File ConstantFile(const dsl::expr::ProjectExpr& project) {
  return ConstantPackageFile("pkg/constant/common.go", project, "constant-var", kConstantVar,
                             "constant-init-fun", kConstantInitFun);
}

codegen::File MomConstantFile(const dsl::expr::ProjectExpr& project) {
  return ConstantPackageFile("pkg/constant/kafka.go", project, "mom-constant-var", kMomConstantVar,
                             "mom-constant-init-fun", kMomConstantInitFun);
}

codegen::File MysqlConstantFile(const dsl::expr::ProjectExpr& project) {
  return ConstantPackageFile("pkg/constant/mysql.go", project, "persistence-constant-var",
                             kPersistenceConstantVar, "persistence-constant-init-fun",
                             kPersistenceConstantInitFun);
}

}  // namespace vantor::go_service::project::common
