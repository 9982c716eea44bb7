/*
 * Turns the api command's options into at most one HTTP API description file. Gen ignores the
 * model roots and only derives the name variants the template reads.
 */
#include "descriptions/api/generator.h"

#include "codegen/naming.h"
#include "descriptions/api/http_api_yaml.h"
#include "descriptions/path_name.h"

namespace vantor::descriptions::api {

Generator::Generator(const Options& options)
    : api_type_(options.api_type),
      api_name_(options.api_name),
      service_name_(options.service_name),
      is_base_curd_(options.is_base_curd) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>&) {
  // Any other API type yields no file, and it returns before the API name is checked.
  if (api_type_ != "http") return {};
  CheckPathName("api名称", api_name_);
  std::string snake = codegen::SnakeCase(service_name_);
  // The snake form with every underscore turned into a hyphen, so "a_b" becomes "a-b"; the
  // template builds the endpoint path from it.
  for (char& c : snake) {
    if (c == '_') c = '-';
  }
  // Aggregate initialisation follows the field order of HttpApiYamlData, so a reordered struct
  // would silently swap values. The lower-case fields take the option text unchanged.
  HttpApiYamlData data{codegen::CamelCase(api_type_, true),
                       api_type_,
                       api_name_,
                       codegen::CamelCase(service_name_, true),
                       service_name_,
                       snake,
                       is_base_curd_};
  return {HttpApiYamlFile(data)};
}

}  // namespace vantor::descriptions::api
