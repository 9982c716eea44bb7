/*
 * Adapts the schema command's options into one schemas/NAME.yaml file. Gen checks the name as a
 * path segment before the file is built, so a bad name throws and returns no file.
 */
#include "descriptions/schema/generator.h"

#include "descriptions/path_name.h"
#include "descriptions/schema/schema_yaml.h"

namespace vantor::descriptions::schema {

Generator::Generator(const Options& options)
    : schema_name_(options.schema_name),
      schema_description_(options.schema_description),
      attribute_refs_(options.attribute_refs),
      attribute_names_(options.attribute_names) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>&) {
  CheckPathName("schema名称", schema_name_);
  return {SchemaYamlFile({schema_name_, schema_description_, attribute_refs_, attribute_names_})};
}

}  // namespace vantor::descriptions::schema
