/*
 * Turns template source into a flat token list: each run of literal text becomes a kText token,
 * each action becomes kLeft, its tokens and kRight, and the list ends with kEnd. Run looks for the
 * next "{{", emits the text before it, and hands the action to LexAction, which lexes tokens until
 * the right delimiter. Trim markers are applied by cutting white space off the neighboring text,
 * and the flag for a trailing "-}}" is carried into the next loop pass. A running line counter
 * plus ColumnAt give every token and every Fault its position; comments yield no tokens but still
 * honor trim markers.
 */
#include "codegen/template_lex.h"

#include <algorithm>
#include <charconv>

#include "base/error.h"
#include "codegen/template_tree.h"

namespace vantor::codegen::template_internal {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of multi-byte UTF-8 sequences count as letters, so names may hold any letter.
bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

class Lexer {
 public:
  Lexer(std::string_view name, std::string_view src) : name_(name), src_(src) {}

  std::vector<Token> Run() {
    bool trim_next = false;
    while (pos_ < src_.size()) {
      size_t open = src_.find("{{", pos_);
      size_t text_end = open == std::string_view::npos ? src_.size() : open;
      std::string_view text = src_.substr(pos_, text_end - pos_);
      // A trim needs "{{-" followed by white space, so "{{-3}}" lexes the number -3; checking open
      // + 3 first keeps the read in range.
      bool trim_before = open != std::string_view::npos && open + 3 < src_.size() &&
                         src_[open + 2] == '-' && IsSpace(src_[open + 3]);
      // Lines are counted over the untrimmed text because it still occupies lines of the source;
      // text_line then moves past newlines the trim drops, so after "-}}" the text "\n\n  x"
      // starts two lines later.
      int text_line = line_;
      CountLines(text);
      if (trim_next) {
        size_t n = 0;
        while (n < text.size() && IsSpace(text[n])) {
          if (text[n] == '\n') ++text_line;
          ++n;
        }
        text.remove_prefix(n);
      }
      if (trim_before) {
        while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
      }
      // Lets ColumnAt report the column of the first character that survives trimming.
      start_ = static_cast<size_t>(text.data() - src_.data());
      if (!text.empty()) Emit(Tok::kText, std::string(text), text_line);
      if (open == std::string_view::npos) break;
      // After "{{-" the space is left in place for SkipSpace, which then marks the first token as
      // spaced.
      pos_ = open + (trim_before ? 3 : 2);
      trim_next = LexAction();
    }
    start_ = src_.size();
    Emit(Tok::kEnd, "", line_);
    return std::move(tokens_);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw Fault(Located(std::string(name_), line_, ColumnAt(pos_), message));
  }

  void CountLines(std::string_view s) {
    for (char c : s) line_ += c == '\n';
  }

  // 1-based column of the character at `at`.
  int ColumnAt(size_t at) const {
    at = std::min(at, src_.size());
    // Counts from the last newline before `at`: in "ab\ncd", at = 4 finds the newline at 2 and
    // gives column 2.
    size_t nl = at == 0 ? std::string_view::npos : src_.rfind('\n', at - 1);
    return static_cast<int>(at - (nl == std::string_view::npos ? 0 : nl + 1)) + 1;
  }

  void Emit(Tok kind, std::string text, int line, bool spaced = false) {
    tokens_.push_back(Token{kind, std::move(text), 0, line, ColumnAt(start_), spaced});
  }

  bool StartsWith(std::string_view prefix) const {
    return src_.substr(pos_, prefix.size()) == prefix;
  }

  // Skips white space; reports whether there was any.
  bool SkipSpace() {
    size_t start = pos_;
    while (pos_ < src_.size() && IsSpace(src_[pos_])) {
      line_ += src_[pos_] == '\n';
      ++pos_;
    }
    return pos_ != start;
  }

  // At a right delimiter (after white space, "-}}" trims what follows): consumes it and returns
  // 1 for "}}", 2 for "-}}"; otherwise 0.
  int RightDelim(bool spaced) {
    if (StartsWith("}}")) {
      pos_ += 2;
      return 1;
    }
    // Without preceding white space "-}}" is no delimiter, and LexToken then rejects the '-' as an
    // unexpected character.
    if (spaced && StartsWith("-}}")) {
      pos_ += 3;
      return 2;
    }
    return 0;
  }

  // Lexes one action after its left delimiter; returns whether it ends with a trim marker.
  bool LexAction() {
    int start_line = line_;
    // Points back at "{{" so the kLeft token, and errors about the action, carry the delimiter's
    // column.
    start_ = pos_ >= 2 ? pos_ - 2 : 0;
    bool spaced = SkipSpace();
    // A comment must open directly after "{{" and optional white space, and must be followed only
    // by white space and a right delimiter.
    if (StartsWith("/*")) {
      size_t close = src_.find("*/", pos_ + 2);
      if (close == std::string_view::npos) Fail("unclosed comment");
      CountLines(src_.substr(pos_, close + 2 - pos_));
      pos_ = close + 2;
      int right = RightDelim(SkipSpace());
      if (right == 0) Fail("comment ends before closing delimiter");
      return right == 2;
    }
    Emit(Tok::kLeft, "", start_line);
    while (true) {
      if (pos_ >= src_.size()) Fail("unclosed action");
      start_ = pos_;
      // `spaced` tells whether white space preceded the current position; it both allows "-}}" and
      // sets the next token's spaced flag.
      if (int right = RightDelim(spaced)) {
        Emit(Tok::kRight, "", line_);
        return right == 2;
      }
      LexToken(spaced);
      spaced = SkipSpace();
    }
  }

  std::string_view Ident() {
    size_t start = pos_;
    while (pos_ < src_.size() && IsIdentChar(src_[pos_])) ++pos_;
    return src_.substr(start, pos_ - start);
  }

  void LexToken(bool spaced) {
    char c = src_[pos_];
    char next = pos_ + 1 < src_.size() ? src_[pos_ + 1] : '\0';
    int line = line_;
    start_ = pos_;
    auto simple = [&](Tok kind, size_t len) {
      pos_ += len;
      Emit(kind, "", line, spaced);
    };
    // A dot before a digit matches neither branch and later fails as an unexpected character, so
    // ".5" is rejected.
    if (c == '.' && IsIdentStart(next)) {
      ++pos_;
      Emit(Tok::kField, std::string(Ident()), line, spaced);
    } else if (c == '.' && !IsDigit(next)) {
      simple(Tok::kDot, 1);
    } else if (c == '$') {
      ++pos_;
      // A lone "$" gives empty text, which the parser resolves to the top-level slot.
      Emit(Tok::kVariable, std::string(Ident()), line, spaced);
    } else if (c == ':' && next == '=') {
      simple(Tok::kDeclare, 2);
    } else if (c == '=') {
      simple(Tok::kAssign, 1);
    } else if (c == '(') {
      simple(Tok::kLParen, 1);
    } else if (c == ')') {
      simple(Tok::kRParen, 1);
    } else if (c == '|') {
      simple(Tok::kPipe, 1);
    } else if (c == ',') {
      simple(Tok::kComma, 1);
    } else if (c == '"' || c == '`') {
      LexString(c, spaced);
    } else if (IsDigit(c) || ((c == '-' || c == '+') && IsDigit(next))) {
      LexNumber(spaced);
    } else if (IsIdentStart(c)) {
      Emit(Tok::kIdent, std::string(Ident()), line, spaced);
    } else {
      Fail(std::string("unexpected character '") + c + "' in action");
    }
  }

  void LexString(char quote, bool spaced) {
    int line = line_;
    std::string value;
    ++pos_;
    while (true) {
      if (pos_ >= src_.size()) Fail("unterminated string");
      char c = src_[pos_++];
      if (c == quote) break;
      if (quote == '"' && c == '\n') Fail("unterminated string");
      // Backquoted strings are raw: backslashes stay, and newlines are kept and counted;
      // double-quoted strings may not span lines.
      if (quote == '`' || c != '\\') {
        line_ += c == '\n';
        value += c;
        continue;
      }
      if (pos_ >= src_.size()) Fail("unterminated string");
      switch (char e = src_[pos_++]) {
        case 'n':
          value += '\n';
          break;
        case 't':
          value += '\t';
          break;
        case 'r':
          value += '\r';
          break;
        case '\\':
        case '"':
          value += e;
          break;
        default:
          Fail(std::string("unknown escape \\") + e + " in string");
      }
    }
    Emit(Tok::kString, std::move(value), line, spaced);
  }

  void LexNumber(bool spaced) {
    size_t start = pos_;
    if (src_[pos_] == '-' || src_[pos_] == '+') ++pos_;
    while (pos_ < src_.size() && (IsIdentChar(src_[pos_]) || src_[pos_] == '.')) ++pos_;
    std::string_view text = src_.substr(start, pos_ - start);
    std::string_view digits = text;
    bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    int base = 10;
    // "0x" with no digits stays base 10 and fails when parsing stops at the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
      base = 16;
      digits.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // Negative literals may reach 2^63, so -9223372036854775808 is accepted; 0 - magnitude in
    // unsigned arithmetic then converts to the most negative int64.
    uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (ec != std::errc() || end != digits.data() + digits.size() || magnitude > limit) {
      Fail("bad number " + std::string(text) + " (only integers are supported)");
    }
    // A number holds no newline, so line_ is still its line.
    Token token{Tok::kNumber, std::string(text), 0, line_, ColumnAt(start), spaced};
    token.number = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    tokens_.push_back(std::move(token));
  }

  std::string_view name_;
  std::string_view src_;
  size_t pos_ = 0;
  int line_ = 1;
  // Set by Run, LexAction and LexToken before each Emit; ColumnAt turns it into the token's
  // column.
  size_t start_ = 0;  // where the token being lexed begins
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Lex(std::string_view name, std::string_view source) {
  return Lexer(name, source).Run();
}

}  // namespace vantor::codegen::template_internal
