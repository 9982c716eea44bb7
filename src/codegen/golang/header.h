#pragma once
// The section that opens every generated Go file: package clause and import list.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "codegen/golang/import_spec.h"

namespace vantor::codegen::golang {

// The "source-header" section. One import is written on the "import" line itself, several as an
// unindented parenthesised block (the formatter indents and sorts them and drops unused ones).
SectionTemplate Header(const std::string& title, const std::string& pack,
                       const std::vector<ImportSpec>& imports);

}  // namespace vantor::codegen::golang
