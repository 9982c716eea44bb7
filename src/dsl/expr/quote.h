#pragma once
// Double-quoted, backslash-escaped form of a text, used by expression names and Debug.
#include <string>

namespace vantor::dsl::expr {

// Escapes \, ", control characters and bytes that are not valid UTF-8; keeps other characters.
std::string Quote(const std::string& text);

}  // namespace vantor::dsl::expr
