/*
 * Renders one attribute description file. The type is written as a one-entry mapping from the kind
 * key to the type value. The file goes under attributes, or into a sub-folder of it when
 * FolderName is set.
 */
#include "descriptions/attribute/attribute_yaml.h"

#include "codegen/template_registry.h"
#include "descriptions/yaml_scalar.h"

namespace vantor::descriptions::attribute {

namespace {

constexpr char kAttributeYamlStruct[] = R"(version: v1
kind: Attribute
metadata:
  name: {{ yaml .AttributeName }}
  description: {{ yaml .AttributeDescription }}
  type: 
    {{ yaml .AttributeTypeKey }}: {{ yaml .AttributeTypeValue }}
)";
VANTOR_BUILTIN_TEMPLATE(kAttributeYamlStruct, "descriptions/attribute-yaml-struct",
                        "description files: an attribute (attributes/NAME.yaml)");

}  // namespace

// FolderName is placed in the record although the template reads only the other four fields; it
// matters only for the file path.
codegen::Value AttributeYamlData::ToValue() const {
  codegen::Record r;
  r.Set("FolderName", FolderName);
  r.Set("AttributeName", AttributeName);
  r.Set("AttributeDescription", AttributeDescription);
  r.Set("AttributeTypeKey", AttributeTypeKey);
  r.Set("AttributeTypeValue", AttributeTypeValue);
  return r;
}

// An empty FolderName gives attributes/NAME.yaml. Folder "common" and name "tags" give
// attributes/common/tags.yaml.
codegen::File AttributeYamlFile(const AttributeYamlData& data) {
  return YamlFile(data.FolderName.empty()
                      ? "attributes/" + data.AttributeName + ".yaml"
                      : "attributes/" + data.FolderName + "/" + data.AttributeName + ".yaml",
                  "attribute-yaml-struct", kAttributeYamlStruct, data.ToValue());
}

}  // namespace vantor::descriptions::attribute
