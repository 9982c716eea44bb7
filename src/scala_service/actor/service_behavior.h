#pragma once
// The application-layer behaviours of a service, in
// <F/>src/main/scala/com/orvane/P[/S]/actor/behaviors/application/Parent/: the proxy
// (SvcServiceBehavior.scala) that hands every inbound message to a per-request actor, and that
// per-request actor for each method (MBehavior.scala).
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "scala_service/actor/single_service.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::actor {

struct ProxySingleServiceData {
  std::string FirstUpperName;     // M
  std::string FirstLowerName;     // m
  std::string SingleServiceType;  // Command or Query
  // m with a lower-case first letter: the received message is bound to a pattern variable, which
  // Scala reads as a constant when it starts upper case.
  std::string ValueName;
  std::string Arguments;  // what the proxy hands the per-request behaviour
};

struct ProxyServiceBehaviorData {
  std::string FirstUpperName;  // Svc
  std::string FirstLowerName;  // svc
  std::string PackName;
  std::string RelativePath;
  std::vector<ProxySingleServiceData> SingleServiceBehaviorDatas;
  std::string Parameters;         // of apply: the actors the requests go to
  bool StartsRepository = false;  // some query goes to the service's repository actor
  std::vector<std::string> ProjectImports;

  // `shard_repository`: the proxy of the shard-repository variant.
  void LoadFrom(const dsl::expr::ServiceExpr& service, const common::Layout& layout,
                const std::string& parent_module, bool shard_repository);
};

codegen::File ProxyServiceBehaviorFile(const ProxyServiceBehaviorData& data);

// The per-request actor that talks to the service's entity behaviour (the list method: to its
// repository actor).
struct SingleServiceBehaviorData : SingleServiceData {};

codegen::File SingleServiceBehaviorFile(const SingleServiceBehaviorData& data);

}  // namespace vantor::scala_service::actor
