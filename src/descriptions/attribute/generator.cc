#include "descriptions/attribute/generator.h"

#include "descriptions/attribute/attribute_yaml.h"
#include "descriptions/path_name.h"

namespace vantor::descriptions::attribute {

Generator::Generator(const run::Options& options)
    : folder_name_(run::OptString(options, "folderName")),
      attribute_name_(run::OptString(options, "attributeName")),
      attribute_description_(run::OptString(options, "attributeDescription")),
      attribute_type_key_(run::OptString(options, "attributeTypeKey")),
      attribute_type_value_(run::OptString(options, "attributeTypeValue")) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>&) {
  if (!folder_name_.empty()) CheckPathName("attribute所在文件夹名称", folder_name_);
  CheckPathName("attribute名称", attribute_name_);
  AttributeYamlData data{folder_name_, attribute_name_, attribute_description_, attribute_type_key_,
                         attribute_type_value_};
  return {AttributeYamlFile(data)};
}

}  // namespace vantor::descriptions::attribute
