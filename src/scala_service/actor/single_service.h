#pragma once
// What the per-request behaviour of one method (MBehavior.scala) is made from, whichever actor it
// talks to (the entity behaviour or the shard repository): the method's names and kind, its
// flattened payload, and its place beside the service's proxy behaviour.
#include <string>
#include <vector>

#include "codegen/value.h"
#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::actor {

struct PayloadData {
  std::string FirstLowerName;  // the flattened member's name as written
  bool IsOption = false;       // its PayloadData field is an Option[...]
  bool IsEntityId = false;     // named svc + "Id": the request's entity id, passed on once
  bool IsCreateTime = false;   // named createTime: set by the service when it creates an entity
};

struct SingleServiceData {
  std::string FirstUpperName;        // M
  std::string FirstLowerName;        // m
  std::string EntityFirstUpperName;  // Svc
  std::string EntityFirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::string SingleServiceType;  // Command or Query
  bool IsCommand = false, IsCreate = false, IsUpdate = false, IsRemove = false, IsGet = false,
       IsList = false;
  std::string PayloadDef;  // Scala parameter list of the flattened payload
  std::vector<PayloadData> PayloadDatas;
  std::string IdType;              // the type of the id the entity's messages carry
  std::string EntityIdExpression;  // the request's entity id: its payload's, or a new one
  std::string EntityConstruction;  // the entity a create makes, from payloadData (shard variant)
  std::string EntityIdText;        // the id of `entity` as text (shard variant)
  // The page a list asks for, as Option[Int]s: the payload's offset and limit, or None.
  std::string OffsetArgument, LimitArgument;
  std::vector<std::string> ProjectImports;  // the domain model
  // The actors the two variants talk to: the entity behaviour and the repository of the service
  // variant, the shard entity and the shard repository of the other.
  std::string EntityBehaviorImport, RepositoryImport, ShardEntityImport, ShardRepositoryImport;

  // Throws Error naming the method when its payload is not an object.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::MethodExpr& method,
                const common::Layout& layout, const std::string& parent_module);

  // Every field above, for a section template.
  codegen::Record ToRecord() const;
};

// The package both the proxy and the per-request behaviours lie in.
std::string ApplicationPackage(const common::Layout& layout, const std::string& parent_module);
// The file `name` in that package's folder.
std::string ApplicationPath(const common::Layout& layout, const std::string& parent_module,
                            const std::string& name);

}  // namespace vantor::scala_service::actor
