#pragma once
// Writes the API file of a service; only the API type "http" is written. Reads nothing of the
// model.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::descriptions::api {

// The options of the command, as its declaration binds them.
struct Options {
  std::string api_type;
  std::string api_name;
  std::string service_name;
  bool is_base_curd = false;
};

class Generator : public codegen::Generator {
 public:
  // Options "apiType", "apiName", "serviceName" (text), "isBaseCurd" (boolean).
  explicit Generator(const Options& options);

  // No file for an API type other than "http". Throws vantor::Error for an API name that cannot
  // be a path segment.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Api"; }

 private:
  std::string api_type_;
  std::string api_name_;
  std::string service_name_;
  bool is_base_curd_;
};

}  // namespace vantor::descriptions::api
