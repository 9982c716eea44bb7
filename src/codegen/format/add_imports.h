#pragma once
// Adding imports to Go source: sections appended to an existing file bring the imports their
// code uses, and these must join the file's import block before unused ones are pruned.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::codegen::format {

struct Import {
  std::string name;  // alias; empty for none
  std::string path;
};

// Returns `content` with every import of `imports` that the file does not have yet added to its
// first import declaration (one is created after the package clause when there is none).
// Source that does not parse is returned unchanged, so the formatter reports the error.
std::string AddImports(std::string_view content, const std::vector<Import>& imports);

}  // namespace vantor::codegen::format
