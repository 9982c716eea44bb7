/*
 * Decides whether a factory function must be appended to a generated Go factory file and, if so,
 * builds the file to write. FactoryFunctionFile reads the existing file from the output directory.
 * If that file already declares the function, it returns nothing. If there is no file, it starts
 * with the header. In both write cases it adds the function section and a Go finalizer that gets
 * the function's imports.
 */
#include "korvo/domain/common/factory_function.h"

#include <regex>

#include "codegen/golang/finalize.h"
#include "dsl/engine/error.h"

namespace vantor::korvo::domain::common {

bool DeclaresFunction(const std::string& source, const std::string& name) {
  // Only a declaration at the start of a line counts: a call or a comment naming the function
  // does not.
  const std::regex declaration("(^|\n)func[ \t]+" + name + "[ \t]*\\(");
  return std::regex_search(source, declaration);
}

std::optional<codegen::File> FactoryFunctionFile(const dsl::FileReader& files,
                                                 const std::string& out_dir,
                                                 const std::string& path,
                                                 const codegen::SectionTemplate& header,
                                                 FactoryFunction function) {
  codegen::File file;
  file.RelativePath = path;
  const std::string existing = out_dir + "/" + path;
  std::optional<std::string> content;
  try {
    // An empty optional means there is no file yet. A read error is rethrown with the full path
    // added.
    content = files.Read(existing);
  } catch (const Error& e) {
    throw Error("open " + existing + ": 无法读取工厂文件: " + e.what());
  }
  if (content) {
    // Returning nothing here keeps a rerun from declaring the function twice.
    if (DeclaresFunction(*content, function.Name)) return std::nullopt;
  } else {
    file.SectionTemplates.push_back(header);
  }
  file.SectionTemplates.push_back(std::move(function.Section));
  file.FinalizeFunc = codegen::golang::GoFinalizer(std::move(function.Imports));
  return file;
}

}  // namespace vantor::korvo::domain::common
