/*
 * Converts Go field names to the column names go-pg uses. GoPgColumn lowercases ASCII capitals and
 * inserts underscores at word boundaries. QuotedColumn applies it to a member's Go field name and
 * wraps the result in escaped double quotes for embedding in a Go string literal.
 */
#include "go_service/domain/pg/column.h"

#include "codegen/golang/naming.h"

namespace vantor::go_service::domain::pg {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::string GoPgColumn(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    // Only A–Z are handled. Every other byte, including digits and non-ASCII, is copied unchanged.
    if (!IsUpper(c)) {
      out += c;
      continue;
    }
    // For "UserID", 'I' at index 4 follows the lowercase 'r', so it gets "_". 'D' at index 5 is
    // last, so it does not. The result is "user_id".
    if (i > 0 && i + 1 < field.size() && (IsLower(field[i - 1]) || IsLower(field[i + 1]))) {
      out += '_';
    }
    out += static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string QuotedColumn(const std::string& name) {
  // Each "\\\"" literal is a backslash followed by a quote. The column is therefore quoted in a
  // form that is valid inside a Go string literal.
  return "\\\"" + GoPgColumn(codegen::golang::Goify(name, true)) + "\\\"";
}

}  // namespace vantor::go_service::domain::pg
