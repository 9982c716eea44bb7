#pragma once
// The Slick persistence of a read model: the table schema (infrastructure/slick/schema/
// ESchema.scala), the DAO that reads DTOs from it (infrastructure/dao/SlickEDao.scala) and the
// database actions that keep the table in step with the entity's persisted events
// (infrastructure/slick/dbIoAction/EDbIoAction.scala).
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "scala_service/common/fields.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::read {

using common::FlatField;

struct ColumnData {
  std::string FirstUpperName;  // the field's name in upper camel case
  std::string SnakeCaseName;
  std::string FirstLowerName;  // the field's name as written
  std::string TypeName;        // LocalDateTime for datetime, as in the table's row type
  bool IsOption = false;
  std::string IndexName;  // "idx" + FirstUpperName
};

struct SchemaData {
  std::string SnakeCaseName;   // of the schema name
  std::string FirstLowerName;  // e
  std::string FirstUpperName;  // E
  std::string TableTypeDef;    // the row type: the column types joined by ","
  std::string TableDef;        // the column names joined by ","
  std::vector<ColumnData> ColumnDatas;
  std::string PackName;
  std::string RelativePath;
  std::string SlickImport;

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                const common::Layout& layout);
};

codegen::File SchemaFile(const SchemaData& data);

struct DtoFieldNumberData {
  std::string FirstLowerName;
  std::string TypeName;
  int Number = 0;  // its 1-based position in the row
  bool IsDatetime = false;
  bool IsOption = false;
  std::string Condition;  // the row condition of a query option `value` of this field
};

struct DaoData {
  std::string FirstLowerName;  // e
  std::string FirstUpperName;  // E
  std::vector<DtoFieldNumberData> DtoFieldDatas;
  bool HasDatetime = false;
  std::string IdTypeName;   // the id column's type without Option; "" without an id column
  std::string IdCondition;  // the row condition of an id `id`
  std::string PackName;
  std::string RelativePath;
  std::string SlickImport;
  std::vector<std::string> ProjectImports;  // the DTO and the table

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                const common::Layout& layout);
};

codegen::File DaoFile(const DaoData& data);

struct DbFieldData {
  std::string FirstLowerName;
  bool IsDatetime = false;
};

struct DbIoActionData {
  std::string FirstLowerName;  // e
  std::string FirstUpperName;  // E
  std::vector<DbFieldData> DbFieldDatas;
  std::string PackName;
  std::string RelativePath;
  std::string SlickImport;
  std::vector<std::string> ProjectImports;                       // the table and the domain events
  std::string IdColumn;                                          // the column of the entity's id
  bool HasCreate = false, HasUpdate = false, HasRemove = false;  // the actions written
  std::vector<std::string> InsertValues;                         // one per column, from hadCreateE
  std::vector<std::string> UpdateValues;  // Option of an update action per column hadUpdateE sets

  // The events are those of the service named like the schema, when there is one.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::SchemaExpr& schema,
                const std::vector<FlatField>& fields, const common::Layout& layout);
};

codegen::File DbIoActionFile(const DbIoActionData& data);

}  // namespace vantor::scala_service::read
