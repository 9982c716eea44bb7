#pragma once
// Adding imports to Go source: sections appended to an existing file bring the imports their
// code uses, and these must join the file's import block before unused ones are pruned.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/golang/import_spec.h"

namespace vantor::codegen::golang::format {

// Returns `content` with every import of `imports` that the file does not have yet added to its
// first import declaration (one is created after the package clause when there is none).
// Source that does not parse is returned unchanged, so the formatter reports the error.
std::string AddImports(std::string_view content, const std::vector<ImportSpec>& imports);

}  // namespace vantor::codegen::golang::format
