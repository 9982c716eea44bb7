#pragma once
// The JSON Schemas of the description files (the folder jsonschema/ of the source tree), built
// into the binary by scripts/embed-files.cmake, so that `vantor schema KIND` reads no file.
#include <string_view>
#include <vector>

namespace vantor::validate {

struct JsonSchemaFile {
  std::string_view name;   // "method.schema.json"
  std::string_view bytes;  // its whole content
};

// Every schema file, by name.
const std::vector<JsonSchemaFile>& JsonSchemaFiles();

}  // namespace vantor::validate
