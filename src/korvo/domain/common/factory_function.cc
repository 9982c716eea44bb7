#include "korvo/domain/common/factory_function.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "codegen/golang/finalize.h"
#include "dsl/engine/error.h"

namespace vantor::korvo::domain::common {
namespace fs = std::filesystem;

bool DeclaresFunction(const std::string& source, const std::string& name) {
  // Only a declaration at the start of a line counts: a call or a comment naming the function
  // does not.
  const std::regex declaration("(^|\n)func[ \t]+" + name + "[ \t]*\\(");
  return std::regex_search(source, declaration);
}

std::optional<codegen::File> FactoryFunctionFile(const std::string& out_dir,
                                                 const std::string& path,
                                                 const codegen::SectionTemplate& header,
                                                 FactoryFunction function) {
  codegen::File file;
  file.RelativePath = path;
  const fs::path existing = fs::path(out_dir) / path;
  std::error_code ec;
  if (fs::exists(existing, ec)) {
    std::ifstream in(existing, std::ios::binary);
    if (!in) throw Error("open " + existing.string() + ": 无法读取工厂文件");
    std::ostringstream content;
    content << in.rdbuf();
    if (DeclaresFunction(content.str(), function.Name)) return std::nullopt;
  } else {
    file.SectionTemplates.push_back(header);
  }
  file.SectionTemplates.push_back(std::move(function.Section));
  file.FinalizeFunc = codegen::golang::GoFinalizer(std::move(function.Imports));
  return file;
}

}  // namespace vantor::korvo::domain::common
