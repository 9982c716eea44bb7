#pragma once
// Recognises build constraint comment lines, which gofmt keeps together at the top of a file.
#include <string_view>

namespace vantor::codegen::format {

// "//go:build expr"
bool IsGoBuildLine(std::string_view text);
// "// +build tags"
bool IsPlusBuildLine(std::string_view text);

}  // namespace vantor::codegen::format
