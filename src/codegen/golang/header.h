#pragma once
// The section that opens every generated Go file: package clause and import list.
#include <string>
#include <vector>

#include "codegen/file.h"

namespace vantor::codegen::golang {

// The "source-header" section. One import is written on the "import" line itself, several as an
// unindented parenthesised block (the formatter indents and sorts them and drops unused ones).
// The section also carries `imports` as its own Imports, so a header appended to an existing file
// contributes them to that file's import block.
SectionTemplate Header(const std::string& title, const std::string& pack,
                       const std::vector<ImportSpec>& imports);

}  // namespace vantor::codegen::golang
