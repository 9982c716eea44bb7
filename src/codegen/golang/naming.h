#pragma once
// Go identifiers made from description names.
#include <map>
#include <string>

namespace vantor::codegen::golang {

// A Go identifier for `str`: the part before a ":" in CamelCase, with "_" after a reserved word;
// "Val"/"val" when nothing is left.
std::string Goify(const std::string& str, bool first_upper);

// Go keywords, predeclared names and common package names a generated identifier must avoid.
const std::map<std::string, bool>& ReservedGo();

}  // namespace vantor::codegen::golang
