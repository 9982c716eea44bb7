// Follows Go's go/scanner; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/scanner.h"

#include <algorithm>
#include <cstring>

namespace vantor::codegen::golang::format {
namespace {

// Any byte of 0x80 or above counts as a letter, and ScanIdentifier then checks the whole UTF-8
// sequence.
bool IsLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHex(unsigned char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
int Utf8Length(std::string_view s, size_t i) {
  unsigned char c = s[i];
  if (c < 0x80) return 1;
  int n = 0;
  uint32_t cp = 0;
  // The lead byte fixes the length: 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4. A
  // continuation byte (10xxxxxx) or a byte from 0xF8 up in lead position gives 0.
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (int k = 1; k < n; ++k) {
    unsigned char d = s[i + k];
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // Rejects overlong forms, surrogates and values past U+10FFFF. For example, C0 80 decodes to 0,
  // which is below the 0x80 a 2-byte form needs, so it returns 0.
  if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) ||
      (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return n;
}

}  // namespace

LineTable::LineTable(std::string_view src) {
  // starts_ holds the offset of each line's first byte and is never empty. For "a\nb\n" it is {0,
  // 2, 4}: three lines, the last one empty after the final newline.
  starts_.push_back(0);
  const char* base = src.data();
  const char* p = base;
  const char* end = base + src.size();
  while (p < end) {
    const void* nl = std::memchr(p, '\n', end - p);
    if (nl == nullptr) break;
    p = static_cast<const char*>(nl) + 1;
    starts_.push_back(static_cast<int>(p - base));
  }
}

int LineTable::Line(int offset) const {
  if (offset < 0) return 0;
  // Lookups mostly stay on the line of the last one or move a few lines on.
  if (starts_[hint_] <= offset) {
    const size_t n = starts_.size();
    for (size_t i = hint_; i < n && i < hint_ + 4; ++i) {
      if (i + 1 == n || offset < starts_[i + 1]) {
        hint_ = i;
        return static_cast<int>(i + 1);
      }
    }
  }
  auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  hint_ = static_cast<size_t>(it - starts_.begin()) - 1;
  return static_cast<int>(it - starts_.begin());
}

void LineTable::MergeLine(int line) {
  // Erasing starts_[line], which is where the next line starts, joins the two lines. Zero,
  // negatives and the last line are ignored, and the hint resets because later indices shift down.
  if (line < 1 || line >= static_cast<int>(starts_.size())) return;
  starts_.erase(starts_.begin() + line);
  hint_ = 0;
}

Position LineTable::At(int offset) const {
  if (offset < 0) return {};
  int line = Line(offset);
  return {offset, line, offset - starts_[line - 1] + 1};
}

Scanner::Scanner(std::string_view src, std::vector<SyntaxError>* errors)
    : src_(src), errors_(errors) {
  // A byte order mark is skipped only at the very start. The search below begins after it, so only
  // a later one is reported.
  if (src_.size() >= 3 && src_.substr(0, 3) == "\xEF\xBB\xBF") offset_ = 3;
  // NUL bytes and byte order marks are illegal anywhere else, even in comments and strings.
  if (size_t nul = src_.find('\0'); nul != std::string_view::npos) {
    Error(static_cast<int>(nul), "illegal character NUL");
  }
  if (size_t bom = src_.find("\xEF\xBB\xBF", offset_); bom != std::string_view::npos) {
    Error(static_cast<int>(bom), "illegal byte order mark");
  }
}

void Scanner::Error(int offset, std::string message) {
  errors_->push_back({offset, std::move(message)});
}

void Scanner::SkipWhitespace() {
  while (!AtEnd()) {
    char c = src_[offset_];
    // A newline is plain whitespace only when no semicolon is pending; otherwise it stays for
    // Scan, which turns it into a semicolon token.
    if (c == ' ' || c == '\t' || c == '\r' || (c == '\n' && !insert_semi_)) {
      ++offset_;
    } else {
      break;
    }
  }
}

// Reports whether only comments and blanks separate the current position (at a comment) from
// the end of the line; such a line ends the statement before its comments.
bool Scanner::FindLineEnd() const {
  size_t i = offset_;
  while (i + 1 < src_.size() && src_[i] == '/' && (src_[i + 1] == '/' || src_[i + 1] == '*')) {
    if (src_[i + 1] == '/') return true;
    size_t close = src_.find("*/", i + 2);
    if (close == std::string_view::npos) return true;
    if (src_.substr(i, close - i).find('\n') != std::string_view::npos) return true;
    i = close + 2;
    while (i < src_.size() && (src_[i] == ' ' || src_[i] == '\t' || src_[i] == '\r')) ++i;
    if (i >= src_.size() || src_[i] == '\n') return true;
  }
  return false;
}

std::string_view Scanner::StripCR(std::string_view text) {
  if (text.find('\r') == std::string_view::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out += c;
  }
  // A deque keeps its elements in place on push_back, so views returned earlier stay valid as more
  // copies are added.
  owned_.push_back(std::move(out));
  return owned_.back();
}

void Scanner::CheckUtf8(std::string_view text, int start) {
  for (size_t i = 0; i < text.size();) {
    // After an invalid byte only that byte is skipped, so a run of bad bytes can give one error
    // per byte. start turns offsets within the text into source offsets.
    int n = Utf8Length(text, i);
    if (n == 0) {
      Error(start + static_cast<int>(i), "illegal UTF-8 encoding");
      n = 1;
    }
    i += n;
  }
}

std::string_view Scanner::ScanComment() {
  int start = offset_;
  if (Peek(1) == '/') {
    size_t nl = src_.find('\n', offset_);
    // The line comment ends before its newline, leaving the newline for Scan to treat as
    // whitespace or a semicolon.
    offset_ = nl == std::string_view::npos ? static_cast<int>(src_.size()) : static_cast<int>(nl);
    std::string_view text = src_.substr(start, offset_ - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    CheckUtf8(text, start);
    return StripCR(text);
  }
  size_t close = src_.find("*/", offset_ + 2);
  if (close == std::string_view::npos) {
    Error(start, "comment not terminated");
    offset_ = static_cast<int>(src_.size());
  } else {
    offset_ = static_cast<int>(close + 2);
  }
  std::string_view text = src_.substr(start, offset_ - start);
  CheckUtf8(text, start);
  return StripCR(text);
}

std::string_view Scanner::ScanIdentifier() {
  int start = offset_;
  while (!AtEnd()) {
    unsigned char c = src_[offset_];
    if (IsLetter(c) || IsDigit(c)) {
      // A non-ASCII byte consumes its whole UTF-8 sequence. An invalid byte is reported and
      // skipped one byte at a time, so scanning goes on.
      if (c >= 0x80) {
        int n = Utf8Length(src_, offset_);
        if (n == 0) {
          Error(offset_, "illegal UTF-8 encoding");
          n = 1;
        }
        offset_ += n;
      } else {
        ++offset_;
      }
    } else {
      break;
    }
  }
  return src_.substr(start, offset_ - start);
}

Tok Scanner::ScanNumber() {
  int start = offset_;
  Tok tok = Tok::kInt;
  int base = 10;
  // Consumes digits of base b mixed with '_' separators and reports whether any real digit was
  // seen; every base but 16 uses the decimal test. Example: "0x_" consumes the underscore, returns
  // false and gives "number has no digits".
  auto digits = [&](int b) {
    bool any = false;
    while (!AtEnd()) {
      unsigned char c = src_[offset_];
      if (c == '_' || (b == 16 ? IsHex(c) : IsDigit(c))) {
        any = any || c != '_';
        ++offset_;
      } else {
        break;
      }
    }
    return any;
  };
  if (Peek() != '.') {
    if (Peek() == '0') {
      // OR-ing with 0x20 folds ASCII upper case to lower, so 0X, 0O and 0B match too. The NUL that
      // Peek returns past the end becomes a space and matches nothing.
      char n = Peek(1) | 0x20;
      if (n == 'x') {
        offset_ += 2;
        base = 16;
      } else if (n == 'o') {
        offset_ += 2;
        base = 8;
      } else if (n == 'b') {
        offset_ += 2;
        base = 2;
      }
    }
    bool any = digits(base);
    // A prefixed number with no digits may still be a hex float such as "0x.8p1", so the error is
    // held back when a '.' follows.
    if (base != 10 && !any && Peek() != '.') Error(start, "number has no digits");
  }
  if (Peek() == '.') {
    tok = Tok::kFloat;
    if (base == 2 || base == 8) Error(offset_, "invalid radix point in number literal");
    ++offset_;
    digits(base);
  }
  char e = Peek() | 0x20;
  // 'e' is an exponent only in decimal and 'p' only in hex; the exponent digits themselves are
  // decimal. "1e" reports a missing exponent, and "0x1.8" without 'p' reports the mantissa error.
  if ((e == 'e' && base == 10) || (e == 'p' && base == 16)) {
    tok = Tok::kFloat;
    ++offset_;
    if (Peek() == '+' || Peek() == '-') ++offset_;
    if (!digits(10)) Error(offset_, "exponent has no digits");
  } else if (base == 16 && tok == Tok::kFloat) {
    Error(start, "hexadecimal mantissa requires a 'p' exponent");
  }
  if (Peek() == 'i') {
    tok = Tok::kImag;
    ++offset_;
  }
  return tok;
}

void Scanner::ScanEscape(char quote) {
  // Called with offset_ just past the backslash. On an error the bad character is left unconsumed,
  // and the caller scans on from it.
  int start = offset_;
  char c = Peek();
  int n = 0;
  int base = 0;
  switch (c) {
    case 'a':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
    case '\\':
      ++offset_;
      return;
    // An octal escape's first digit is not consumed here; the loop below reads it along with two
    // more, three in all, as in \101.
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      n = 3;
      base = 8;
      break;
    case 'x':
      ++offset_;
      n = 2;
      base = 16;
      break;
    case 'u':
      ++offset_;
      n = 4;
      base = 16;
      break;
    case 'U':
      ++offset_;
      n = 8;
      base = 16;
      break;
    default:
      if (c == quote) {
        ++offset_;
        return;
      }
      Error(start, AtEnd() ? "escape sequence not terminated" : "unknown escape sequence");
      return;
  }
  // Reads exactly n digits of the base, so "\x4g" fails at the 'g' after one digit.
  for (; n > 0; --n) {
    unsigned char d = Peek();
    bool ok = base == 8 ? (d >= '0' && d <= '7') : IsHex(d);
    if (!ok) {
      Error(offset_, "illegal character in escape sequence");
      return;
    }
    ++offset_;
  }
}

void Scanner::ScanString() {
  int start = offset_ - 1;
  while (true) {
    // A newline ends an unterminated string, and offset_ stays on it so the newline is scanned
    // next.
    if (AtEnd() || Peek() == '\n') {
      Error(start, "string literal not terminated");
      return;
    }
    char c = src_[offset_];
    if (c == '"') {
      ++offset_;
      return;
    }
    if (c == '\\') {
      ++offset_;
      ScanEscape('"');
      continue;
    }
    int n = Utf8Length(src_, offset_);
    if (n == 0) {
      Error(offset_, "illegal UTF-8 encoding");
      n = 1;
    }
    offset_ += n;
  }
}

std::string_view Scanner::ScanRawString() {
  int start = offset_ - 1;
  size_t close = src_.find('`', offset_);
  if (close == std::string_view::npos) {
    Error(start, "raw string literal not terminated");
    offset_ = static_cast<int>(src_.size());
  } else {
    offset_ = static_cast<int>(close + 1);
  }
  std::string_view text = src_.substr(start, offset_ - start);
  CheckUtf8(text, start);
  return StripCR(text);
}

void Scanner::ScanChar() {
  int start = offset_ - 1;
  int count = 0;
  while (true) {
    if (AtEnd() || Peek() == '\n') {
      Error(start, "rune literal not terminated");
      return;
    }
    char c = src_[offset_];
    if (c == '\'') {
      ++offset_;
      break;
    }
    // Each plain character or escape counts once, and exactly one is required, so '' and 'ab' both
    // give "illegal rune literal".
    ++count;
    if (c == '\\') {
      ++offset_;
      ScanEscape('\'');
      continue;
    }
    int n = Utf8Length(src_, offset_);
    if (n == 0) {
      Error(offset_, "illegal UTF-8 encoding");
      n = 1;
    }
    offset_ += n;
  }
  if (count != 1) Error(start, "illegal rune literal");
}

Token Scanner::Scan() {
  SkipWhitespace();
  Token t;
  t.pos = offset_;
  bool insert_semi = false;
  if (AtEnd()) {
    // A pending semicolon at the end of the source is emitted first, as "\n"; the next call
    // returns kEOF.
    if (insert_semi_) {
      insert_semi_ = false;
      t.tok = Tok::kSemicolon;
      t.lit = "\n";
      return t;
    }
    t.tok = Tok::kEOF;
    return t;
  }
  unsigned char c = src_[offset_];
  if (IsLetter(c)) {
    t.lit = ScanIdentifier();
    // Every keyword has at least two letters, so a one-letter word is always an identifier without
    // a lookup.
    t.tok = t.lit.size() > 1 ? LookupKeyword(t.lit) : Tok::kIdent;
    switch (t.tok) {
      case Tok::kIdent:
      case Tok::kBreak:
      case Tok::kContinue:
      case Tok::kFallthrough:
      case Tok::kReturn:
        insert_semi = true;
        break;
      default:
        break;
    }
    insert_semi_ = insert_semi;
    return t;
  }
  // A "." followed by a digit begins a number such as ".5"; a lone "." or ".x" is a period.
  if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
    t.tok = ScanNumber();
    t.lit = src_.substr(t.pos, offset_ - t.pos);
    insert_semi_ = true;
    return t;
  }
  // The first character is consumed here and choose looks at the one after it, so "+=" gives
  // kAddAssign and "+x" gives kAdd.
  ++offset_;
  auto choose = [&](char next, Tok with, Tok without) {
    if (Peek() == next) {
      ++offset_;
      return with;
    }
    return without;
  };
  switch (c) {
    case '\n':
      insert_semi_ = false;
      t.tok = Tok::kSemicolon;
      t.lit = "\n";
      return t;
    case '"':
      ScanString();
      t.tok = Tok::kString;
      t.lit = src_.substr(t.pos, offset_ - t.pos);
      insert_semi = true;
      break;
    case '\'':
      ScanChar();
      t.tok = Tok::kChar;
      t.lit = src_.substr(t.pos, offset_ - t.pos);
      insert_semi = true;
      break;
    case '`':
      t.tok = Tok::kString;
      t.lit = ScanRawString();
      insert_semi = true;
      break;
    case ':':
      t.tok = choose('=', Tok::kDefine, Tok::kColon);
      break;
    case '.':
      if (Peek() == '.' && Peek(1) == '.') {
        offset_ += 2;
        t.tok = Tok::kEllipsis;
      } else {
        t.tok = Tok::kPeriod;
      }
      break;
    case ',':
      t.tok = Tok::kComma;
      break;
    case ';':
      t.tok = Tok::kSemicolon;
      t.lit = ";";
      break;
    case '(':
      t.tok = Tok::kLParen;
      break;
    case ')':
      t.tok = Tok::kRParen;
      insert_semi = true;
      break;
    case '[':
      t.tok = Tok::kLBrack;
      break;
    case ']':
      t.tok = Tok::kRBrack;
      insert_semi = true;
      break;
    case '{':
      t.tok = Tok::kLBrace;
      break;
    case '}':
      t.tok = Tok::kRBrace;
      insert_semi = true;
      break;
    case '+':
      if (Peek() == '+') {
        ++offset_;
        t.tok = Tok::kInc;
        insert_semi = true;
      } else {
        t.tok = choose('=', Tok::kAddAssign, Tok::kAdd);
      }
      break;
    case '-':
      if (Peek() == '-') {
        ++offset_;
        t.tok = Tok::kDec;
        insert_semi = true;
      } else {
        t.tok = choose('=', Tok::kSubAssign, Tok::kSub);
      }
      break;
    case '*':
      t.tok = choose('=', Tok::kMulAssign, Tok::kMul);
      break;
    case '/':
      if (Peek() == '/' || Peek() == '*') {
        --offset_;
        // With a semicolon pending and the comments running to the line end, the semicolon is
        // returned first, at the comment's position, and the comment is scanned on the next call.
        // Example: "x // c\n" gives IDENT, ";" and COMMENT, and the newline is then skipped as
        // whitespace.
        if (insert_semi_ && FindLineEnd()) {
          insert_semi_ = false;
          t.tok = Tok::kSemicolon;
          t.lit = "\n";
          return t;
        }
        t.lit = ScanComment();
        // end records the source span, which lit may no longer show once StripCR has removed
        // carriage returns.
        t.end = offset_;
        t.tok = Tok::kComment;
        // A comment keeps a pending semicolon only when nothing but blanks followed on the line.
        insert_semi_ = false;
        return t;
      }
      t.tok = choose('=', Tok::kQuoAssign, Tok::kQuo);
      break;
    case '%':
      t.tok = choose('=', Tok::kRemAssign, Tok::kRem);
      break;
    case '^':
      t.tok = choose('=', Tok::kXorAssign, Tok::kXor);
      break;
    case '<':
      if (Peek() == '-') {
        ++offset_;
        t.tok = Tok::kArrow;
      } else if (Peek() == '<') {
        ++offset_;
        t.tok = choose('=', Tok::kShlAssign, Tok::kShl);
      } else {
        t.tok = choose('=', Tok::kLeq, Tok::kLss);
      }
      break;
    case '>':
      if (Peek() == '>') {
        ++offset_;
        t.tok = choose('=', Tok::kShrAssign, Tok::kShr);
      } else {
        t.tok = choose('=', Tok::kGeq, Tok::kGtr);
      }
      break;
    case '=':
      t.tok = choose('=', Tok::kEql, Tok::kAssign);
      break;
    case '!':
      t.tok = choose('=', Tok::kNeq, Tok::kNot);
      break;
    case '&':
      if (Peek() == '^') {
        ++offset_;
        t.tok = choose('=', Tok::kAndNotAssign, Tok::kAndNot);
      } else if (Peek() == '&') {
        ++offset_;
        t.tok = Tok::kLAnd;
      } else {
        t.tok = choose('=', Tok::kAndAssign, Tok::kAnd);
      }
      break;
    case '|':
      if (Peek() == '|') {
        ++offset_;
        t.tok = Tok::kLOr;
      } else {
        t.tok = choose('=', Tok::kOrAssign, Tok::kOr);
      }
      break;
    case '~':
      t.tok = Tok::kTilde;
      break;
    default:
      Error(t.pos, "illegal character");
      t.tok = Tok::kIllegal;
      t.lit = src_.substr(t.pos, 1);
      insert_semi = insert_semi_;
      break;
  }
  insert_semi_ = insert_semi;
  return t;
}

}  // namespace vantor::codegen::golang::format
