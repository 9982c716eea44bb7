/*
 * Renders the HTTP API description from a built-in template. HttpApiYamlData is flattened into a
 * Record whose field names the template looks up, and HttpApiYamlFile pairs the rendered text with
 * a path under api/TYPE. With IsBaseCurd the template adds five endpoints named after the service;
 * otherwise the endpoints list stays empty.
 */
#include "descriptions/api/http_api_yaml.h"

#include "codegen/template_registry.h"
#include "descriptions/yaml_scalar.h"

namespace vantor::descriptions::api {

namespace {

// The CURD endpoints expose the methods the service generator writes for "CURD". The path
// wildcard carries the name of those methods' key attribute (orderId), so the path parameter
// reaches the payload.
constexpr char kHttpApiYamlStruct[] = R"(version: v1
kind: {{ .FirstUpperApiType }}Api
metadata:
  service: {{ yaml .FirstLowerServiceName }}
  path: {{ yaml "/" .SnakeCaseServiceName "s" }}
  endpoints:{{ if .IsBaseCurd }} 
  - method: {{ yaml "create" .FirstUpperServiceName }}
    route:
      post: /  
  - method: {{ yaml "update" .FirstUpperServiceName }}
    route:
      put: {{ yaml "/{" .FirstLowerServiceName "Id}" }}
  - method: {{ yaml "get" .FirstUpperServiceName }}
    route:
      get: {{ yaml "/{" .FirstLowerServiceName "Id}" }}
  - method: {{ yaml "remove" .FirstUpperServiceName }}
    route:
      delete: {{ yaml "/{" .FirstLowerServiceName "Id}" }}
  - method: {{ yaml "list" .FirstUpperServiceName }}
    route:
      get: /
    params:
      - name: offset
      - name: limit
{{- end }}
)";
VANTOR_BUILTIN_TEMPLATE(
    kHttpApiYamlStruct, "descriptions/http-api-yaml-struct",
    "description files: an HTTP API (api/TYPE/NAME.yaml), optionally with CRUD endpoints");

}  // namespace

// Each name the template references must be set here, since a missing Record field fails
// rendering. Fields the template does not reference, such as ApiName, are harmless.
codegen::Value HttpApiYamlData::ToValue() const {
  codegen::Record r;
  r.Set("FirstUpperApiType", FirstUpperApiType);
  r.Set("FirstLowerApiType", FirstLowerApiType);
  r.Set("ApiName", ApiName);
  r.Set("FirstUpperServiceName", FirstUpperServiceName);
  r.Set("FirstLowerServiceName", FirstLowerServiceName);
  r.Set("SnakeCaseServiceName", SnakeCaseServiceName);
  r.Set("IsBaseCurd", IsBaseCurd);
  return r;
}

// For api type "http" and name "order" the file is api/http/order.yaml. With service "order", the
// template's path is "/" + "order" + "s" = "/orders", and the key routes become "/{orderId}".
codegen::File HttpApiYamlFile(const HttpApiYamlData& data) {
  return YamlFile("api/" + data.FirstLowerApiType + "/" + data.ApiName + ".yaml",
                  "http-api-yaml-struct", kHttpApiYamlStruct, data.ToValue());
}

}  // namespace vantor::descriptions::api
