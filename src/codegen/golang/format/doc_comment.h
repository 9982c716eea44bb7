#pragma once
// Rewrites doc comments into their canonical form: "// " before each line, code blocks
// indented by a tab and set off by blank lines, list markers and headings normalised.
// Follows Go's go/doc/comment; see LICENSE in this folder for its BSD license.
#include <optional>
#include <string>
#include <vector>

#include "codegen/golang/format/ast.h"

namespace vantor::codegen::golang::format {

// The new comment lines ("//..." each, or a single "/*...*/"), or nullopt when the group is not
// a doc comment that gets rewritten.
std::optional<std::vector<std::string>> FormatDocComment(const CommentGroup& group);

}  // namespace vantor::codegen::golang::format
