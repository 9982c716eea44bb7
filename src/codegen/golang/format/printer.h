#pragma once
// Printer: lays a parsed Go file out the way gofmt does. The layout rules live in
// printer_nodes.cc (one function per construct); printer.cc holds the machinery that places
// white space and interleaves comments by source position.
// Layout rules follow Go's go/printer; see LICENSE in this folder for its BSD license.
#include <string>

#include "codegen/golang/format/ast.h"

namespace vantor::codegen::golang::format {

// Returns the file in gofmt's layout.
std::string PrintFile(const File& file);

}  // namespace vantor::codegen::golang::format
