#include "descriptions/schema/generator.h"

#include "descriptions/path_name.h"
#include "descriptions/schema/schema_yaml.h"

namespace vantor::descriptions::schema {

Generator::Generator(const run::Options& options)
    : schema_name_(run::OptString(options, "schemaName")),
      schema_description_(run::OptString(options, "schemaDescription")),
      attribute_refs_(run::OptList(options, "attributeRefs")),
      attribute_names_(run::OptList(options, "attributeNames")) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>&) {
  CheckPathName("schema名称", schema_name_);
  return {SchemaYamlFile({schema_name_, schema_description_, attribute_refs_, attribute_names_})};
}

}  // namespace vantor::descriptions::schema
