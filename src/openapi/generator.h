#pragma once
// The OpenAPI document generator: one "document/openapi/swagger.yaml" per model root.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codegen/file.h"
#include "codegen/generator.h"
#include "dsl/expr/root.h"
#include "openapi/document.h"
#include "openapi/schema.h"

namespace vantor::openapi {

// The data of the document's one section: the document, or none.
struct V2YamlData : codegen::Handle {
  std::optional<V2> V2spec;
  // Fills V2spec with the document of root; with `port` "beego", the contract of the service the
  // Go family generates on beego.
  void LoadFrom(dsl::expr::RootExpr* root, Definitions& definitions, const std::string& port = "");
};

// The options of the command, as its declaration binds them.
struct Options {
  std::string version;
  std::string port;  // "beego", or empty for the description itself
};

class Generator : public codegen::Generator {
 public:
  // Every document is an OpenAPI 2.0 document, whatever version is asked for.
  // `port` "beego" writes the document of the Go family's beego service; "" the description's.
  explicit Generator(std::string version, std::string port = "")
      : version_(std::move(version)), port_(std::move(port)) {}

  std::string GeneratorName() const override { return "OpenApi"; }
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;

  const std::string& version() const { return version_; }
  const Definitions& definitions() const { return definitions_; }

 private:
  std::string version_;
  std::string port_;
  // The generator lives for one run, so every run starts with no definitions.
  Definitions definitions_;
};

// The document's file: written once, an existing document is left as it is.
codegen::File V2YamlFile(std::shared_ptr<const V2YamlData> data);

// The template function "toYAML": the document of a V2YamlData handle as YAML; null gives the
// YAML null.
codegen::Value ToYAMLFunc(const codegen::List& args);

}  // namespace vantor::openapi
