#pragma once
// Go parser: builds the syntax tree of a whole source file, with its comments attached the way
// Go tooling attaches them (doc comments before declarations, fields and specs; line comments
// after them).
// Follows Go's go/parser; see LICENSE in this folder for its BSD license.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/golang/format/ast.h"
#include "codegen/golang/format/scanner.h"

namespace vantor::codegen::golang::format {

struct ParseResult {
  std::unique_ptr<File> file;       // null when there were errors
  std::vector<SyntaxError> errors;  // sorted by offset
};

ParseResult ParseFile(std::string_view source);

}  // namespace vantor::codegen::golang::format
