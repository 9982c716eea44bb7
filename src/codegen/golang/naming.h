#pragma once
// Go identifiers made from description names.
#include <initializer_list>
#include <map>
#include <string>

namespace vantor::codegen::golang {

// A Go identifier for `str`: the part before a ":" in CamelCase, with "_" after a reserved word;
// "Val"/"val" when nothing is left.
std::string Goify(const std::string& str, bool first_upper);

// Whether `name` is a Go identifier (a letter or "_", then letters, digits and "_"; bytes of
// multi-byte UTF-8 characters count as letters) that is not one of Go's keywords.
bool IsIdentifier(const std::string& name);

// `name` when IsIdentifier(name) and it is none of `taken` (names the generated code already
// uses where `name` goes); otherwise throws Error naming `what` and the name.
const std::string& RequireIdentifier(const std::string& what, const std::string& name,
                                     std::initializer_list<const char*> taken = {});

// `path` as a path of Go packages: empty segments dropped ("/a//b/" -> "a/b"), every segment an
// ASCII identifier; otherwise throws Error naming `what` and the path.
std::string CheckedPackagePath(const std::string& what, const std::string& path);

// `text` as the inside of a Go interpreted string literal ("..."): backslashes, quotes, control
// characters and bytes that are not UTF-8 escaped, so any description text makes valid Go.
std::string GoStringContent(const std::string& text);

// Go keywords, predeclared names and common package names a generated identifier must avoid.
const std::map<std::string, bool>& ReservedGo();

}  // namespace vantor::codegen::golang
