#pragma once
// <F/>src/main/scala/com/orvane/P[/S]/actor/behaviors/domain[/Parent]/SvcEntityBehavior.scala: the
// event-sourced, cluster-sharded entity behaviour of a service, one inbound message per method
// except the list method.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::actor {

struct ParameterDef {
  std::string FirstLowerName;      // the member name as written
  std::string TypeFirstUpperName;  // its Scala type, Option[...] already inside when optional
  bool IsOption = false;           // always false
};

struct MessageProtocolData {
  std::string FirstUpperName;              // M
  std::string FirstLowerName;              // m
  std::string SnakeCaseName;               // snake case of m, "_" as "-"
  std::string ProtocolTypeFirstUpperName;  // Command or Query
  bool IsCreate = false, IsUpdate = false, IsRemove = false, IsGet = false;
  bool IsCommand = false;
  std::string EntityMethodName;    // the entity's change method for this command: m, or update
  std::string EntityConstruction;  // create: the entity built from its event, `hadM`
  std::vector<ParameterDef> ParameterDefs;
};

struct DomainEntityBehaviorData {
  std::string FirstUpperName;  // Svc
  std::string FirstLowerName;  // svc
  std::string SnakeCaseName;   // snake case of svc, "_" as "-"
  std::string PackName;
  std::string RelativePath;
  std::string EntityDescription;
  std::string IdType;                       // the Scala type of the id every message carries
  std::string IdZero;                       // the id of the stop message
  std::vector<std::string> ProjectImports;  // the domain model and the project's declarations
  std::vector<MessageProtocolData> MessageProtocolDatas;

  // `root` gives the arena the flattened payloads live in. Throws Error naming the method whose
  // payload is not an object.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::ServiceExpr& service,
                const dsl::expr::SchemaExpr& schema, const common::Layout& layout,
                const std::string& parent_module);
};

codegen::File DomainEntityBehaviorFile(const DomainEntityBehaviorData& data);

}  // namespace vantor::scala_service::actor
