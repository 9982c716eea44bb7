#pragma once
// pkg/infrastructure/repository/pg_<name>_repository.go: the entity's go-pg repository, whose
// insert and update statements are written out at generation time.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "codegen/value.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::domain::pg {

struct modelField {
  std::string FieldFirstUpperName;
};

struct RepositoryData {
  std::string ParentPath;  // the domain package qualifier (DomainQualifier)
  std::string DomainImportPath;
  std::string ProjectRepository;
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string VarName;  // FirstLowerName where it is a variable or receiver
  std::string FirstUpperName;
  std::string InsertScanStr;
  std::string InsertSqlIntoStr;
  std::string InsertSqlValuesStr;
  std::string InsertSqlReturningStr;
  std::string InsertValueStr;
  std::string UpdateScanStr;
  std::string UpdateSqlSetStr;
  std::string UpdateSqlReturningStr;
  std::string UpdateValueStr;
  std::vector<modelField> ModelFields;
  codegen::List Filters;  // QueryFilters, by quoted column

  // One column per top-level member (its name in snake case); "id" is filled by the database on
  // insert and selects the row on update; arrays go through pg.Array.
  void LoadFrom(const dsl::expr::SchemaExpr& schema, const dsl::expr::ProjectExpr& project,
                const std::string& parent_path);
};

codegen::File RepositoryFile(const RepositoryData& data, const Settings& settings);

}  // namespace vantor::go_service::domain::pg
