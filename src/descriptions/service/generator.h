#pragma once
// Writes a service file and one method file, or for the method name "CURD" the five methods of a
// create, update, get, remove and list API; reads nothing of the model.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "run/options.h"

namespace vantor::descriptions::service {

// The options of the command, as its declaration binds them.
struct Options {
  std::string service_name;
  std::string service_description;
  std::string method_name;
  std::string method_description;
  std::string method_type;
  std::vector<std::string> payload_attribute_refs;
  std::vector<std::string> payload_attribute_names;
  std::vector<std::string> result_attribute_refs;
  std::vector<std::string> result_attribute_names;
};

class Generator : public codegen::Generator {
 public:
  // Options "serviceName", "serviceDescription", "methodName", "methodDescription",
  // "methodType" (text), "payloadAttributeRefs", "payloadAttributeNames",
  // "resultAttributeRefs", "resultAttributeNames" (lists); an absent option stays empty.
  explicit Generator(const Options& options);

  // Throws vantor::Error for a service or method name that cannot be a path segment.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Service"; }

 private:
  std::string service_name_;
  std::string service_description_;
  std::string method_name_;
  std::string method_description_;
  std::string method_type_;
  std::vector<std::string> payload_attribute_refs_;
  std::vector<std::string> payload_attribute_names_;
  std::vector<std::string> result_attribute_refs_;
  std::vector<std::string> result_attribute_names_;
};

}  // namespace vantor::descriptions::service
