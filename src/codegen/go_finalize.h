#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "codegen/file.h"

namespace vantor::codegen {

// Formats a Go source file's full text before it is written: `imports` joined to its import
// block, unused imports dropped, imports sorted and grouped, gofmt layout. Throws Error when the
// text does not parse.
std::string FinalizeGoSource(std::string_view content, const std::string& path,
                             const std::vector<ImportSpec>& imports);

}  // namespace vantor::codegen
