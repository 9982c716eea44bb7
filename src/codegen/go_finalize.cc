#include "codegen/go_finalize.h"

#include "codegen/format/add_imports.h"
#include "codegen/format/finalize.h"

namespace vantor::codegen {

std::string FinalizeGoSource(std::string_view content, const std::string& path,
                             const std::vector<ImportSpec>& imports) {
  std::vector<format::Import> extra;
  extra.reserve(imports.size());
  for (const ImportSpec& i : imports) extra.push_back({i.Name, i.Path});
  return format::FinalizeGolangSource(format::AddImports(content, extra), path);
}

}  // namespace vantor::codegen
