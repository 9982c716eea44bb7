#pragma once
// The attribute file: one reusable attribute under "attributes", optionally in a sub-folder.
#include <string>

#include "codegen/file.h"

namespace vantor::descriptions::attribute {

struct AttributeYamlData {
  std::string FolderName;
  std::string AttributeName;
  std::string AttributeDescription;
  std::string AttributeTypeKey;
  std::string AttributeTypeValue;

  codegen::Value ToValue() const;
};

codegen::File AttributeYamlFile(const AttributeYamlData& data);

}  // namespace vantor::descriptions::attribute
