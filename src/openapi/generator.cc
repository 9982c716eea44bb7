/*
 * Builds one OpenAPI YAML file for each model root. Gen loads each root's V2 document into a
 * V2YamlData, and V2YamlFile wraps that as the data of a one-section template. Rendering then
 * calls ToYAMLFunc to turn the document into YAML. The generator's definitions are passed to every
 * root of the run, so they are gathered across all its roots.
 */
#include "openapi/generator.h"

#include "base/error.h"
#include "codegen/template_registry.h"
#include "openapi/beego_contract.h"
#include "openapi/builder.h"
#include "openapi/yaml.h"

namespace vantor::openapi {
namespace {

constexpr char kOpenAPISection[] = "{{ toYAML .V2spec}}";
VANTOR_BUILTIN_TEMPLATE(kOpenAPISection, "openapi/document",
                        "the OpenAPI (Swagger 2.0) document of the HTTP API, as YAML");

}  // namespace

void V2YamlData::LoadFrom(dsl::expr::RootExpr* root, Definitions& definitions,
                          const std::string& port) {
  V2spec = NewV2(root, definitions);
  // The beego contract is applied only when a document was built and the port asks for beego.
  if (V2spec && port == "beego") {
    ToBeegoContract(*V2spec, *root, definitions);
  }
}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<dsl::expr::RootExpr*>(r);
    // A root that is not a RootExpr produces no file.
    if (root == nullptr) continue;
    auto data = std::make_shared<V2YamlData>();
    data->LoadFrom(root, definitions_, port_);
    files.push_back(V2YamlFile(std::move(data)));
  }
  return files;
}

codegen::File V2YamlFile(std::shared_ptr<const V2YamlData> data) {
  codegen::SectionTemplate section;
  section.Name = "document";
  section.Source = kOpenAPISection;
  section.FuncMap["toYAML"] = ToYAMLFunc;
  codegen::Record record;
  // Without a document the record holds null, which ToYAMLFunc renders as the YAML null.
  record.Set("V2spec", data && data->V2spec ? codegen::Value(data) : codegen::Value());
  section.Data = std::move(record);

  codegen::File file;
  file.RelativePath = "document/openapi/swagger.yaml";
  file.SectionTemplates.push_back(std::move(section));
  file.SkipExist = true;
  return file;
}

codegen::Value ToYAMLFunc(const codegen::List& args) {
  if (args.size() != 1) throw Fault("toYAML takes one argument");
  if (args[0].IsNull()) return ToYAML(Json());
  const V2YamlData* data = args[0].AsHandle<V2YamlData>();
  if (data == nullptr) throw Fault("toYAML takes an OpenAPI document");
  return ToYAML(data->V2spec ? ToJson(*data->V2spec) : Json());
}

}  // namespace vantor::openapi
