#pragma once
// Writes one attribute file from its options; reads nothing of the model.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::descriptions::attribute {

// The options of the command, as its declaration binds them.
struct Options {
  std::string folder_name;
  std::string attribute_name;
  std::string attribute_description;
  std::string attribute_type_key;
  std::string attribute_type_value;
};

class Generator : public codegen::Generator {
 public:
  // Options "folderName", "attributeName", "attributeDescription", "attributeTypeKey",
  // "attributeTypeValue"; an absent option leaves its field empty.
  explicit Generator(const Options& options);

  // Throws vantor::Error for a folder or attribute name that cannot be a path segment.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Attribute"; }

 private:
  std::string folder_name_;
  std::string attribute_name_;
  std::string attribute_description_;
  std::string attribute_type_key_;
  std::string attribute_type_value_;
};

}  // namespace vantor::descriptions::attribute
