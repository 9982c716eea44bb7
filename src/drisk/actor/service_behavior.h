#pragma once
// The application-layer behaviours of a service, in
// <F/>src/main/scala/com/orvane/P[/S]/actor/behaviors/application/Parent/: the proxy
// (SvcServiceBehavior.scala) that hands every inbound message to a per-request actor, and that
// per-request actor for each method (MBehavior.scala).
#include <string>
#include <vector>

#include "codegen/file.h"
#include "drisk/common/layout.h"
#include "dsl/expr/root.h"

namespace vantor::drisk::actor {

struct ProxySingleServiceData {
  std::string FirstUpperName;     // M
  std::string FirstLowerName;     // m
  std::string SingleServiceType;  // Command or Query
};

struct ProxyServiceBehaviorData {
  std::string FirstUpperName;  // Svc
  std::string FirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::vector<ProxySingleServiceData> SingleServiceBehaviorDatas;

  void LoadFrom(const dsl::expr::ServiceExpr& service, const common::Layout& layout,
                const std::string& parent_module);
};

codegen::File ProxyServiceBehaviorFile(const ProxyServiceBehaviorData& data);

struct PayloadData {
  std::string FirstLowerName;  // the flattened member's name as written
};

struct SingleServiceBehaviorData {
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

  // Throws Error naming the method when its payload is not an object.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::MethodExpr& method,
                const common::Layout& layout, const std::string& parent_module);
};

codegen::File SingleServiceBehaviorFile(const SingleServiceBehaviorData& data);

}  // namespace vantor::drisk::actor
