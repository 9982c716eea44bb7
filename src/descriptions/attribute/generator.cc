/*
 * Checks the attribute command's options and passes them unchanged to the attribute file writer.
 * The model roots are ignored, and every check runs before anything is built.
 */
#include "descriptions/attribute/generator.h"

#include "base/error.h"
#include "descriptions/attribute/attribute_yaml.h"
#include "descriptions/path_name.h"

namespace vantor::descriptions::attribute {

Generator::Generator(const Options& options)
    : folder_name_(options.folder_name),
      attribute_name_(options.attribute_name),
      attribute_description_(options.attribute_description),
      attribute_type_key_(options.attribute_type_key),
      attribute_type_value_(options.attribute_type_value) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>&) {
  // The folder is optional and is checked only when given, because an empty one means the
  // attributes folder itself.
  if (!folder_name_.empty()) CheckPathName("attribute所在文件夹名称", folder_name_);
  CheckPathName("attribute名称", attribute_name_);
  // An empty kind or value would write a type no reader accepts (`{"": string}`).
  if (attribute_type_key_.empty()) {
    throw Error("attribute类型 attributeTypeKey 不能为空：可选的值只有 primitive、array、schema");
  }
  if (attribute_type_value_.empty()) {
    throw Error("attribute具体类型值 attributeTypeValue 不能为空");
  }
  // All checks come first, so a rejected option yields an exception and no file.
  AttributeYamlData data{folder_name_, attribute_name_, attribute_description_, attribute_type_key_,
                         attribute_type_value_};
  return {AttributeYamlFile(data)};
}

}  // namespace vantor::descriptions::attribute
