#pragma once
// The service file of a service folder, and one method file in its "methods" folder.
#include <string>
#include <vector>

#include "codegen/file.h"

namespace vantor::descriptions::service {

struct ServiceYamlData {
  std::string ServiceName;
  std::string ServiceDescription;

  codegen::Value ToValue() const;
};

struct MethodYamlData {
  std::string ServiceName;
  std::string MethodName;
  std::string MethodDescription;
  std::string MethodType;
  std::vector<std::string> PayloadAttributeRefs;
  std::vector<std::string> PayloadAttributeNames;
  std::vector<std::string> ResultAttributeRefs;
  std::vector<std::string> ResultAttributeNames;

  codegen::Value ToValue() const;
};

codegen::File ServiceYamlFile(const ServiceYamlData& data);
codegen::File MethodYamlFile(const MethodYamlData& data);

}  // namespace vantor::descriptions::service
