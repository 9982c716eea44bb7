#pragma once
// The schema file: referenced attributes first, then named string attributes.
#include <string>
#include <vector>

#include "codegen/file.h"

namespace vantor::descriptions::schema {

struct SchemaYamlData {
  std::string SchemaName;
  std::string SchemaDescription;
  std::vector<std::string> AttributeRefs;
  std::vector<std::string> AttributeNames;

  codegen::Value ToValue() const;
};

codegen::File SchemaYamlFile(const SchemaYamlData& data);

}  // namespace vantor::descriptions::schema
