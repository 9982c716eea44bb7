/*
 * Produces README.md and .gitignore. ReadmeFile fills two sections: a title line from the project
 * name, and build-and-run text whose environment-variable rows depend on the web, persistence and
 * consumer choices in MainOptions. GitIgnoreFile emits a fixed list of patterns.
 */
#include "go_service/project/common/text_files.h"

#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::common {
namespace {

// The project name follows "#" with no space in between.
constexpr char kReadmeTitle[] = "#{{.title}}";
VANTOR_BUILTIN_TEMPLATE(kReadmeTitle, "go/readme-title", "README.md: the title line");

// How to build and run the service, and the settings it reads at start-up: the environment
// variables whose defaults are the values of the constants packages.
constexpr char kReadmeRun[] = R"(

## Build and run

    go mod tidy
    go build -o {{ .name }} .
    ./{{ .name }}
{{- if .web }}

The service listens on `HTTP_PORT`; every answer is the JSON envelope `{"code", "msg", "data"}`,
`code` 0 on success.
{{- end }}

| environment variable | meaning | default |
|---|---|---|
| `LOG_LEVEL` | log level | `debug` |
{{- if .web }}
| `HTTP_PORT` | HTTP port | `8082` |
| `RUN_MODE` | beego run mode | `dev` |
{{- end }}
{{- if .pg }}
| `POSTGRESQL_HOST` | PostgreSQL host | `127.0.0.1` |
| `POSTGRESQL_PORT` | PostgreSQL port | `32432` |
| `POSTGRESQL_USER` | PostgreSQL user | `postgres` |
| `POSTGRESQL_PASSWORD` | PostgreSQL password | empty |
| `POSTGRESQL_DB_NAME` | PostgreSQL database | `{{ .name }}` |
| `DISABLE_CREATE_TABLE` | any value: do not create missing tables at start-up | unset |
| `DISABLE_SQL_GENERATE_PRINT` | any value: do not print SQL | unset |
{{- end }}
{{- if .mysql }}
| `MYSQL_HOST` | MySQL host | empty (local) |
| `MYSQL_PORT` | MySQL port | `3306` |
| `MYSQL_USER` | MySQL user | `root` |
| `MYSQL_PASSWORD` | MySQL password | empty |
| `MYSQL_DB_NAME` | MySQL database | `{{ .name }}_dev` |
| `MYSQL_CHARSET` | MySQL character set | `utf8` |
{{- end }}
{{- if .kafka }}
| `KAFKA_HOSTS` | Kafka brokers, comma-separated; the consumer runs only when set | empty |
{{- end }}
)";
// The LOG_LEVEL row is always present; the other rows appear per flag. The build and run commands
// use the project name as the binary name, so a project "shop" gives "go build -o shop ." and
// "./shop".
VANTOR_BUILTIN_TEMPLATE(
    kReadmeRun, "go/readme-run",
    "README.md: how to build and run, and the environment variables the service reads");

constexpr char kGitIgnoreContent[] =
    R"(# Compiled Object codefiles, Static and Dynamic libs (Shared Objects)
*.o
*.a
*.so

# Folders
_obj
_test

# Architecture specific extensions/prefixes
*.[568vq]
[568vq].out

*.cgo1.go
*.cgo2.c
_cgo_defun.c
_cgo_gotypes.go
_cgo_export.*

_testmain.go

*.exe
*.test
.log
.idea)";
VANTOR_BUILTIN_TEMPLATE(kGitIgnoreContent, "go/git-ignore-content", ".gitignore of a Go project");

}  // namespace

// pg and mysql follow the persistence framework: kPg shows the PostgreSQL rows, kBeego the MySQL
// rows, and kNone neither. The kafka flag follows options.consumer, and the HTTP rows follow
// options.web.
codegen::File ReadmeFile(const dsl::expr::ProjectExpr& project, const MainOptions& options) {
  codegen::Map title;
  title.entries["title"] = project.Name;
  codegen::Record run;
  run.Set("name", project.Name)
      .Set("web", options.web)
      .Set("pg", options.persistence == PersistenceFramework::kPg)
      .Set("mysql", options.persistence == PersistenceFramework::kBeego)
      .Set("kafka", options.consumer);
  return TextFile("README.md", {Section("readme-title", kReadmeTitle, std::move(title)),
                                Section("readme-run", kReadmeRun, std::move(run))});
}

// Takes no project data, so every project gets the same file.
codegen::File GitIgnoreFile() {
  return TextFile(".gitignore", {Section("git-ignore-content", kGitIgnoreContent)});
}

}  // namespace vantor::go_service::project::common
