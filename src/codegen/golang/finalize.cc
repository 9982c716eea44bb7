#include "codegen/golang/finalize.h"

#include <utility>

#include "codegen/golang/format/add_imports.h"
#include "codegen/golang/format/finalize.h"

namespace vantor::codegen::golang {

std::string FinalizeGoSource(std::string_view content, const std::string& path,
                             const std::vector<ImportSpec>& imports) {
  std::vector<ImportSpec> extra;
  extra.reserve(imports.size());
  for (const ImportSpec& i : imports) {
    // A header may list an import commented out ("//_" as its name) as a hint for the user;
    // it is text of the header, not an import to add.
    if (i.Name.rfind("//", 0) == 0) continue;
    extra.push_back(i);
  }
  return format::FinalizeGolangSource(format::AddImports(content, extra), path);
}

File::Finalizer GoFinalizer(std::vector<ImportSpec> imports) {
  return [imports = std::move(imports)](std::string content, const std::string& path) {
    return FinalizeGoSource(content, path, imports);
  };
}

File NewGoFile(std::string path, std::vector<SectionTemplate> sections) {
  File f;
  f.RelativePath = std::move(path);
  f.SectionTemplates = std::move(sections);
  f.SkipExist = true;
  f.FinalizeFunc = GoFinalizer();
  return f;
}

}  // namespace vantor::codegen::golang
