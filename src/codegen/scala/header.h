#pragma once
// The section that opens every generated Scala file, and the template functions Scala sections
// use.
#include <string>
#include <utility>
#include <vector>

#include "codegen/file.h"

namespace vantor::codegen::scala {

struct ImportSpec {
  std::string Name;  // unused by Scala imports
  std::string Path;
  std::string Code() const { return Path; }
};

inline ImportSpec SimpleImport(std::string path) { return {"", std::move(path)}; }

// The "source-header" section: an empty line, the package line, and when there are imports an
// empty line, each import after an empty line of its own, and one more empty line.
SectionTemplate Header(const std::string& title, const std::string& pack,
                       const std::vector<ImportSpec>& imports);

// A section of a Scala file over `data`, with the functions "ident" (a name as it stands alone,
// in backticks when Scala needs them) and "str" (text as the inside of a string literal).
SectionTemplate Section(std::string name, std::string source, Value data);

}  // namespace vantor::codegen::scala
