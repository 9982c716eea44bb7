#pragma once
// Import handling on parsed source: drops imports the file does not use, sorts each block of
// imports and separates standard-library imports from the others.
// Import sorting follows Go's go/ast (SortImports); see LICENSE in this folder for its BSD license.
#include <optional>
#include <string>
#include <string_view>

#include "codegen/golang/format/ast.h"

namespace vantor::codegen::golang::format {

struct ImportOptions {
  bool drop_unused = false;  // remove imports whose package name the file never uses
  bool group_std = false;    // standard library first, then the others, split by a blank line
};

// The package name Go tooling assumes for an unnamed import of `path`: its last element (the
// one before when the last is a major version such as "v9"), without a "go-" prefix and cut
// at the first character that cannot be in an identifier.
std::string AssumedPackageName(std::string_view path);

// True for standard-library paths: their first element has no dot.
bool IsStandardImport(std::string_view path);

// Returns the file's source with its import declarations rewritten, or nullopt when they need
// no change. Specs keep their comments; blocks whose comments cannot be carried along safely
// are left as they are.
std::optional<std::string> RewriteImports(const File& file, const ImportOptions& options);

}  // namespace vantor::codegen::golang::format
