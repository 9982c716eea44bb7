/*
 * Renders a schema description file. ToValue turns SchemaYamlData into a record whose keys are the
 * template's placeholders, and SchemaYamlFile wraps it with YamlFile at schemas/NAME.yaml.
 */
#include "descriptions/schema/schema_yaml.h"

#include "codegen/template_registry.h"
#include "descriptions/text_list.h"
#include "descriptions/yaml_scalar.h"

namespace vantor::descriptions::schema {

namespace {

// Every value passes through the template function yaml, so it is quoted only when plain text
// would not read back as itself. Referenced attributes are marked required; named ones get a fixed
// description and the string type.
constexpr char kSchemaYamlStruct[] = R"(version: v1
kind: Schema
metadata:
  name: {{ yaml .SchemaName }}
  description: {{ yaml .SchemaDescription }}
  attributes:
{{- range .AttributeRefs }}
  - ref: {{ yaml . }}
    required: true
{{- end }}
{{- range .AttributeNames }}
  - name: {{ yaml . }}
    description: Attribute描述
    type: 
      primitive: string
{{- end }}
)";
VANTOR_BUILTIN_TEMPLATE(kSchemaYamlStruct, "descriptions/schema-yaml-struct",
                        "description files: a schema and its attributes (schemas/NAME.yaml)");

}  // namespace

codegen::Value SchemaYamlData::ToValue() const {
  codegen::Record r;
  r.Set("SchemaName", SchemaName);
  r.Set("SchemaDescription", SchemaDescription);
  r.Set("AttributeRefs", TextList(AttributeRefs));
  r.Set("AttributeNames", TextList(AttributeNames));
  return r;
}

codegen::File SchemaYamlFile(const SchemaYamlData& data) {
  // For schema note the path is schemas/note.yaml.
  return YamlFile("schemas/" + data.SchemaName + ".yaml", "schema-yaml-struct", kSchemaYamlStruct,
                  data.ToValue());
}

}  // namespace vantor::descriptions::schema
