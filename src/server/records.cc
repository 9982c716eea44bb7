#include "server/records.h"

#include <nlohmann/json.hpp>

#include "codegen/golang/naming.h"
#include "descriptions/path_name.h"

namespace vantor::server {
namespace {

using nlohmann::json;

bool EqualFold(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

const json* FindKey(const json& object, const std::string& key) {
  if (auto it = object.find(key); it != object.end()) return &*it;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualFold(it.key(), key)) return &*it;
  }
  return nullptr;
}

run::OptionValue Decode(const Field& field, const json* value) {
  switch (field.kind) {
    case FieldKind::kBool:
      return value != nullptr && value->is_boolean() && value->get<bool>();
    case FieldKind::kList: {
      std::vector<std::string> list;
      if (value == nullptr || !value->is_array()) return list;
      for (const json& item : *value) {
        if (!item.is_string()) return std::vector<std::string>{};
        list.push_back(item.get<std::string>());
      }
      return list;
    }
    case FieldKind::kText:
      break;
  }
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

Field Text(std::string key, bool required = false, PathUse path = PathUse::kNone,
           std::string what = "") {
  return {std::move(key), FieldKind::kText, required, path, std::move(what)};
}
Field List(std::string key) { return {std::move(key), FieldKind::kList}; }

}  // namespace

const std::vector<GenerationRoute>& GenerationRoutes() {
  using P = PathUse;
  static const std::vector<GenerationRoute> routes = {
      {"/tessik/openapi",
       "GenerateOpenapiCommand",
       Family::kTessik,
       "openapi",
       {Text("version", true)}},
      {"/korvo/project",
       "GenerateProjectSkeletonCommand",
       Family::kKorvo,
       "go-project",
       {Text("webFramework"), Text("persistenceFramework"), Text("momFramework"),
        Text("deployWay")}},
      {"/korvo/domain",
       "GenerateDomainModelCommand",
       Family::kKorvo,
       "domain",
       {Text("modelName", true, P::kSegment, "領域模型名称"), Text("modelType", true),
        Text("parentPath", false, P::kPackagePath, "領域模型父模块路径"),
        Text("persistenceFramework")}},
      {"/korvo/service",
       "GenerateApplicationServiceCommand",
       Family::kKorvo,
       "service",
       {Text("serviceName", true, P::kSegment, "服务名称"),
        Text("parentModuleName", true, P::kPackagePath, "服务父模块名称")}},
      {"/korvo/api/http",
       "GenerateHttpApiCommand",
       Family::kKorvo,
       "http",
       {Text("schemaName", false, P::kOptionalSegment, "关联schema名称"),
        Text("serviceParentModuleName", true, P::kPackagePath, "关联服务父模块名称"),
        Text("routeName", true, P::kSegment, "http路由模块名称"), Text("webFramework")}},
      {"/drume-dsl/attribute",
       "GenerateDslAttributeCommand",
       Family::kMavren,
       "attribute",
       {Text("attributeName", true, P::kSegment, "attribute名称"), Text("attributeDescription"),
        Text("attributeTypeKey"), Text("attributeTypeValue"),
        Text("folderName", false, P::kOptionalSegment, "attribute所在文件夹名称")}},
      {"/drume-dsl/schema",
       "GenerateDslSchemaCommand",
       Family::kMavren,
       "schema",
       {Text("schemaName", true, P::kSegment, "schema名称"), Text("schemaDescription"),
        List("attributeRefs"), List("attributeNames")}},
      {"/drume-dsl/service",
       "GenerateDslServiceCommand",
       Family::kMavren,
       "service",
       {Text("serviceName", true, P::kSegment, "service名称"), Text("serviceDescription"),
        Text("methodName", true, P::kSegment, "method名称"), Text("methodDescription"),
        Text("methodType"), List("payloadAttributeRefs"), List("payloadAttributeNames"),
        List("resultAttributeRefs"), List("resultAttributeNames")}},
      {"/drume-dsl/api",
       "GenerateDslApiCommand",
       Family::kMavren,
       "api",
       {Text("apiType"),
        Text("apiName", true, P::kSegment, "api名称"),
        Text("serviceName", true, P::kSegment, "service名称"),
        {"isBaseCurd", FieldKind::kBool}}},
  };
  return routes;
}

run::Options DecodeCommand(const std::vector<Field>& fields, const std::string& body) {
  const json parsed = json::parse(body, nullptr, /*allow_exceptions=*/false);
  run::Options options;
  for (const Field& f : fields) {
    options[f.key] = Decode(f, parsed.is_object() ? FindKey(parsed, f.key) : nullptr);
  }
  return options;
}

std::string FieldName(const std::string& key) {
  std::string name = key;
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string RequiredMessage(const std::string& name) {
  return name + ".Required.  " + name + " Can not be empty";
}

std::string ValidateCommand(const std::vector<Field>& fields, const run::Options& options) {
  for (const Field& f : fields) {
    if (f.required && f.kind == FieldKind::kText && run::OptString(options, f.key).empty()) {
      return RequiredMessage(FieldName(f.key));
    }
  }
  return "";
}

void CheckPaths(const std::vector<Field>& fields, const run::Options& options) {
  for (const Field& f : fields) {
    const std::string value = run::OptString(options, f.key);
    switch (f.path) {
      case PathUse::kNone:
        break;
      case PathUse::kOptionalSegment:
        if (value.empty()) break;
        [[fallthrough]];
      case PathUse::kSegment:
        descriptions::CheckPathName(f.what, value);
        break;
      case PathUse::kPackagePath:
        codegen::golang::CheckedPackagePath(f.what, value);
        break;
    }
  }
}

}  // namespace vantor::server
