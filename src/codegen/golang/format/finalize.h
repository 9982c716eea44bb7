#pragma once
// Finalisation of generated Go source: unused imports dropped, imports sorted and grouped
// (standard library first), and the whole file laid out as gofmt lays it out.
#include <string>
#include <string_view>

namespace vantor::codegen::golang::format {

// Parses `content` as Go source, drops unused imports, sorts and groups them, and returns the
// text in gofmt's layout. On a syntax error throws vantor::Error whose message is
// "<errors>\n========\nContent:\n<content>" where <errors> is one "path:line:col: message" line per
// error.
std::string FinalizeGolangSource(std::string_view content, const std::string& path);

// Lays `content` out exactly as gofmt does (imports sorted within their blocks, nothing
// dropped or regrouped). Throws vantor::Error like FinalizeGolangSource.
std::string FormatGolangSource(std::string_view content, const std::string& path);

}  // namespace vantor::codegen::golang::format
