#pragma once
// Writes one schema file from its options; reads nothing of the model.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::descriptions::schema {

// The options of the command, as its declaration binds them.
struct Options {
  std::string schema_name;
  std::string schema_description;
  std::vector<std::string> attribute_refs;
  std::vector<std::string> attribute_names;
};

class Generator : public codegen::Generator {
 public:
  // Options "schemaName", "schemaDescription" (text), "attributeRefs", "attributeNames" (lists).
  explicit Generator(const Options& options);

  // Throws vantor::Error for a schema name that cannot be a path segment.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Schema"; }

 private:
  std::string schema_name_;
  std::string schema_description_;
  std::vector<std::string> attribute_refs_;
  std::vector<std::string> attribute_names_;
};

}  // namespace vantor::descriptions::schema
