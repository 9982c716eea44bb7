/*
 * Renders the service and method description files. Each data struct's ToValue builds a record
 * whose keys are the placeholders of its built-in template. ServiceYamlFile and MethodYamlFile
 * place the rendered files at services/SERVICE/service.yaml and
 * services/SERVICE/methods/METHOD.yaml through YamlFile. Every placeholder therefore passes
 * through the yaml function.
 */
#include "descriptions/service/service_yaml.h"

#include "codegen/template_registry.h"
#include "descriptions/text_list.h"
#include "descriptions/yaml_scalar.h"

namespace vantor::descriptions::service {

namespace {

constexpr char kServiceYamlStruct[] = R"(version: v1
kind: Service
metadata:
  name: {{ yaml .ServiceName }}
  description: {{ yaml .ServiceDescription }}
)";
VANTOR_BUILTIN_TEMPLATE(kServiceYamlStruct, "descriptions/service-yaml-struct",
                        "description files: a service (services/NAME/service.yaml)");

// Every result ends with the service's own schema, named after the service.
constexpr char kMethodYamlStruct[] = R"(version: v1
kind: Method
metadata:
  name: {{ yaml .MethodName }}
  type: {{ yaml .MethodType }}
  description: {{ yaml .MethodDescription }}
  payload:
{{- range .PayloadAttributeRefs }}
  - ref: {{ yaml . }}
    required: true
{{- end }}
{{- range .PayloadAttributeNames }}
  - name: {{ yaml . }}
    description: Attribute描述
    type: 
      primitive: string
{{- end }}
  result:
{{- range .ResultAttributeRefs }}
  - ref: {{ yaml . }}
    required: true
{{- end }}
{{- range .ResultAttributeNames }}
  - name: {{ yaml . }}
    description: Attribute描述
    type: 
      primitive: string
{{- end }}
  - name: {{ yaml .ServiceName }}
    type: 
      schema: {{ yaml .ServiceName }}
)";
VANTOR_BUILTIN_TEMPLATE(kMethodYamlStruct, "descriptions/method-yaml-struct",
                        "description files: a service method (services/SERVICE/methods/NAME.yaml)");

}  // namespace

codegen::Value ServiceYamlData::ToValue() const {
  codegen::Record r;
  r.Set("ServiceName", ServiceName);
  r.Set("ServiceDescription", ServiceDescription);
  return r;
}

// ServiceName feeds both the file path and the trailing result entry. Each empty list renders no
// entries under its heading.
codegen::Value MethodYamlData::ToValue() const {
  codegen::Record r;
  r.Set("ServiceName", ServiceName);
  r.Set("MethodName", MethodName);
  r.Set("MethodDescription", MethodDescription);
  r.Set("MethodType", MethodType);
  r.Set("PayloadAttributeRefs", TextList(PayloadAttributeRefs));
  r.Set("PayloadAttributeNames", TextList(PayloadAttributeNames));
  r.Set("ResultAttributeRefs", TextList(ResultAttributeRefs));
  r.Set("ResultAttributeNames", TextList(ResultAttributeNames));
  return r;
}

// For service note this gives services/note/service.yaml.
codegen::File ServiceYamlFile(const ServiceYamlData& data) {
  return YamlFile("services/" + data.ServiceName + "/service.yaml", "service-yaml-struct",
                  kServiceYamlStruct, data.ToValue());
}

// Service note and method createNote give services/note/methods/createNote.yaml, beside the
// service.yaml of the same folder.
codegen::File MethodYamlFile(const MethodYamlData& data) {
  return YamlFile("services/" + data.ServiceName + "/methods/" + data.MethodName + ".yaml",
                  "method-yaml-struct", kMethodYamlStruct, data.ToValue());
}

}  // namespace vantor::descriptions::service
