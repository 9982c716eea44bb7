#include "codegen/go_finalize.h"

#include "codegen/format/add_imports.h"
#include "codegen/format/finalize.h"

namespace vantor::codegen {

std::string FinalizeGoSource(std::string_view content, const std::string& path,
                             const std::vector<ImportSpec>& imports) {
  std::vector<format::Import> extra;
  extra.reserve(imports.size());
  for (const ImportSpec& i : imports) {
    // A header may list an import commented out ("//_" as its name) as a hint for the user;
    // it is text of the header, not an import to add.
    if (i.Name.rfind("//", 0) == 0) continue;
    extra.push_back({i.Name, i.Path});
  }
  return format::FinalizeGolangSource(format::AddImports(content, extra), path);
}

}  // namespace vantor::codegen
