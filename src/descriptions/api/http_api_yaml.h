#pragma once
// The HTTP API file of one service, optionally with the five endpoints of a CURD service.
#include <string>

#include "codegen/file.h"

namespace vantor::descriptions::api {

struct HttpApiYamlData {
  std::string FirstUpperApiType;
  std::string FirstLowerApiType;
  std::string ApiName;
  std::string FirstUpperServiceName;
  std::string FirstLowerServiceName;
  std::string SnakeCaseServiceName;
  bool IsBaseCurd = false;

  codegen::Value ToValue() const;
};

codegen::File HttpApiYamlFile(const HttpApiYamlData& data);

}  // namespace vantor::descriptions::api
