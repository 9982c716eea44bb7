/*
 * Builds pkg/constant/postgresql.go from two registered templates: package-level variables holding
 * the PostgreSQL defaults, then an init function that replaces them from the environment at
 * start-up. Both sections render against one record whose only key is the project name, used as
 * the default database name. The header brings in the os import that init needs to read the
 * environment.
 */
#include "go_service/project/pg/constant.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::pg {
namespace {

// Only the database name is filled in per project; the other defaults are fixed text, and both
// switches start false, so table creation and SQL printing happen unless the environment turns
// them off.
constexpr char kPersistenceConstantVar[] = R"(var POSTGRESQL_DB_NAME = "{{.ProjectFirstUpperName}}"
var POSTGRESQL_USER = "postgres"
var POSTGRESQL_PASSWORD = ""
var POSTGRESQL_HOST = "127.0.0.1"
var POSTGRESQL_PORT = "32432"
var DISABLE_CREATE_TABLE = false
var DISABLE_SQL_GENERATE_PRINT = false
)";
VANTOR_BUILTIN_TEMPLATE(kPersistenceConstantVar, "go/pg-constant/persistence-constant-var",
                        "pkg/constant/postgresql.go: the PostgreSQL settings with their defaults");

// Any non-empty value of a switch variable turns it on, "false" included.
constexpr char kPersistenceConstantInitFun[] = R"(
func init() {
	if os.Getenv("POSTGRESQL_DB_NAME") != "" {
		POSTGRESQL_DB_NAME = os.Getenv("POSTGRESQL_DB_NAME")
	}
	if os.Getenv("POSTGRESQL_USER") != "" {
		POSTGRESQL_USER = os.Getenv("POSTGRESQL_USER")
	}
	if os.Getenv("POSTGRESQL_PASSWORD") != "" {
		POSTGRESQL_PASSWORD = os.Getenv("POSTGRESQL_PASSWORD")
	}
	if os.Getenv("POSTGRESQL_HOST") != "" {
		POSTGRESQL_HOST = os.Getenv("POSTGRESQL_HOST")
	}
	if os.Getenv("POSTGRESQL_PORT") != "" {
		POSTGRESQL_PORT = os.Getenv("POSTGRESQL_PORT")
	}
	if os.Getenv("DISABLE_CREATE_TABLE") != "" {
		DISABLE_CREATE_TABLE = true
	}
	if os.Getenv("DISABLE_SQL_GENERATE_PRINT") != "" {
		DISABLE_SQL_GENERATE_PRINT = true
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kPersistenceConstantInitFun, "go/pg-constant/persistence-constant-init-fun",
    "pkg/constant/postgresql.go: init reading the PostgreSQL settings from the environment");

// The init template has no placeholder, so this one record with its single key serves both
// sections unchanged.
codegen::Value ToValue(const PersistenceConstantData& data) {
  codegen::Record r;
  r.Set("ProjectFirstUpperName", data.ProjectFirstUpperName);
  return r;
}

}  // namespace

// The variables section is written before the init section, and the import list holds only os, the
// one package the two sections call.
codegen::File PersistenceConstantFile(const PersistenceConstantData& data) {
  return GoFile(
      "pkg/constant/postgresql.go",
      {codegen::golang::Header("postgresql constant", "constant",
                               {codegen::golang::SimpleImport("os")}),
       Section("persistence-constant-var", kPersistenceConstantVar, ToValue(data)),
       Section("persistence-constant-init-fun", kPersistenceConstantInitFun, ToValue(data))});
}

}  // namespace vantor::go_service::project::pg
