#pragma once
// The query side of a schema that every persistence framework shares: the DTO case class
// (application/dto/EDto.scala) and the DAO actor behaviour that answers find-one and find queries
// through a DAO (actor/behaviors/infrastructure/dao/EDaoBehavior.scala).
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "scala_service/common/fields.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::read {

using common::FlatField;

struct DtoFieldData {
  std::string FirstLowerName;
  std::string TypeName;
  bool IsOption = false;
};

struct DtoData {
  std::string FirstUpperName;  // E
  std::string PackName;
  std::string RelativePath;
  std::vector<DtoFieldData> FieldDatas;

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const std::vector<FlatField>& fields,
                const common::Layout& layout);
};

codegen::File DtoFile(const DtoData& data);

struct DaoBehaviorData {
  std::string FirstUpperName;  // E
  std::string FirstLowerName;  // e
  std::string PackName;
  std::string RelativePath;
  std::string DtoImport;  // the DTO the DAO answers with
  std::string DaoImport;  // the DAO trait the behaviour asks
  std::string DaoPath;    // the DAO trait's file

  void LoadFrom(const dsl::expr::SchemaExpr& schema, const common::Layout& layout);
};

codegen::File DaoBehaviorFile(const DaoBehaviorData& data);

// <F/>src/main/scala/com/orvane/P[/S]/infrastructure/dao/EDao.scala: the DAO the behaviour asks,
// which the Slick DAO implements.
codegen::File DaoTraitFile(const DaoBehaviorData& data);

}  // namespace vantor::scala_service::read
