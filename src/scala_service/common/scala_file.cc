/*
 * Builds a codegen::File whose header section holds the package and simple imports, in the order
 * given, followed by one template section over `data`. SkipExist is set, so a file already at the
 * path is kept rather than overwritten.
 */
#include "scala_service/common/scala_file.h"

#include "codegen/scala/header.h"

namespace vantor::scala_service::common {

codegen::File ScalaFile(const std::string& path, const std::string& pack,
                        const std::vector<std::string>& imports, const std::string& name,
                        const std::string& source, codegen::Value data) {
  std::vector<codegen::scala::ImportSpec> specs;
  for (const std::string& i : imports) specs.push_back(codegen::scala::SimpleImport(i));
  codegen::File file;
  file.RelativePath = path;
  file.SkipExist = true;
  file.SectionTemplates.push_back(codegen::scala::Header("", pack, specs));
  file.SectionTemplates.push_back(codegen::scala::Section(name, source, std::move(data)));
  return file;
}

}  // namespace vantor::scala_service::common
