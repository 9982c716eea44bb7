/*
 * Yields no reformatted lines for any comment group; the result is always std::nullopt.
 */
#include "codegen/format/doc_comment.h"

namespace vantor::codegen::format {

std::optional<std::vector<std::string>> FormatDocComment(const CommentGroup&) {
  return std::nullopt;
}

}  // namespace vantor::codegen::format
