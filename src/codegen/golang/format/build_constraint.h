#pragma once
// Build constraint lines ("//go:build expr" and "// +build tags"): recognising them, and
// rewriting them the way gofmt does: one "//go:build" line in canonical form, followed (when the
// file had "// +build" lines) by "// +build" lines computed from it.
// Follows Go's go/build/constraint; see LICENSE in this folder for its BSD license.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::codegen::golang::format {

bool IsGoBuildLine(std::string_view text);
bool IsPlusBuildLine(std::string_view text);

// The canonical constraint block for a file's constraint lines, in order of appearance, or
// nullopt when they cannot be combined (several //go:build lines, or one that does not parse);
// the lines are then kept as written.
std::optional<std::vector<std::string>> CanonicalBuildLines(
    const std::vector<std::string>& go_build, const std::vector<std::string>& plus_build);

}  // namespace vantor::codegen::golang::format
