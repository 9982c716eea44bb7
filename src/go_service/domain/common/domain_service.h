#pragma once
// pkg/domain/[parent path/]service/<name>.go: the domain service interface.
#include <string>

#include "codegen/file.h"

namespace vantor::go_service::domain::common {

struct DomainServiceData {
  std::string ParentPath;
  std::string SnakeCaseName;
  std::string FirstUpperName;

  void LoadFrom(const std::string& service_name, const std::string& parent_path);
};

// The folder of the domain service interfaces of a parent path, inside the project.
std::string DomainServiceFolder(const std::string& parent_path);

codegen::File DomainServiceFile(const DomainServiceData& data);

}  // namespace vantor::go_service::domain::common
