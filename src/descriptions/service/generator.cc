/*
 * Turns the service command's options into a service file plus one or more method files. Gen
 * checks the service name, then builds a MethodYamlData for each method through a lambda that
 * fills in the fields all methods share. It checks each method name before that name becomes a
 * file path, so a bad name throws and no files are returned. The method name "CURD" is not written
 * as a method; it expands into five methods named after the service.
 */
#include "descriptions/service/generator.h"

#include "codegen/naming.h"
#include "descriptions/path_name.h"
#include "descriptions/service/service_yaml.h"

namespace vantor::descriptions::service {

Generator::Generator(const Options& options)
    : service_name_(options.service_name),
      service_description_(options.service_description),
      method_name_(options.method_name),
      method_description_(options.method_description),
      method_type_(options.method_type),
      payload_attribute_refs_(options.payload_attribute_refs),
      payload_attribute_names_(options.payload_attribute_names),
      result_attribute_refs_(options.result_attribute_refs),
      result_attribute_names_(options.result_attribute_names) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>&) {
  CheckPathName("service名称", service_name_);

  // Every method shares the service name and the two name lists; the rest differs per method.
  auto method = [this](std::string name, std::string description, std::string type,
                       std::vector<std::string> payload_refs,
                       std::vector<std::string> result_refs) {
    // Both name lists, payload and result, go to every method unchanged, including the list method
    // in the CURD case.
    return MethodYamlData{service_name_,          std::move(name),         std::move(description),
                          std::move(type),        std::move(payload_refs), payload_attribute_names_,
                          std::move(result_refs), result_attribute_names_};
  };

  std::vector<MethodYamlData> methods;
  // In the CURD case method_type_ is ignored and each method's type is fixed. For service order
  // the key attribute is orderId. Update takes the payload refs plus orderId, get and remove take
  // only orderId, and list takes offset and limit and returns count rather than the result refs.
  if (method_name_ == "CURD") {
    const std::string upper = codegen::CamelCase(service_name_, true);
    const std::string key = service_name_ + "Id";
    // This is a copy, so the key is added to update's payload only and create's payload stays
    // without it.
    std::vector<std::string> update_refs = payload_attribute_refs_;
    update_refs.push_back(key);
    methods.push_back(method("create" + upper, "创建" + method_description_, "command",
                             payload_attribute_refs_, result_attribute_refs_));
    methods.push_back(method("update" + upper, "更新" + method_description_, "command", update_refs,
                             result_attribute_refs_));
    methods.push_back(method("get" + upper, "返回" + method_description_, "query", {key},
                             result_attribute_refs_));
    methods.push_back(method("remove" + upper, "移除" + method_description_, "command", {key},
                             result_attribute_refs_));
    methods.push_back(method("list" + upper, "返回" + method_description_ + "列表", "query",
                             {"offset", "limit"}, {"count"}));
  } else {
    // Only the single letter q selects a query.
    methods.push_back(method(method_name_, method_description_,
                             method_type_ == "q" ? "query" : "command", payload_attribute_refs_,
                             result_attribute_refs_));
  }

  // The service file comes first, then the method files in the order they were built.
  std::vector<codegen::File> files{ServiceYamlFile({service_name_, service_description_})};
  for (const MethodYamlData& m : methods) {
    // The check runs here, not on method_name_ alone, so the derived CURD names are checked too,
    // and an empty method name throws.
    CheckPathName("method名称", m.MethodName);
    files.push_back(MethodYamlFile(m));
  }
  return files;
}

}  // namespace vantor::descriptions::service
