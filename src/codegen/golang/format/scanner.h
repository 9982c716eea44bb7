#pragma once
// Go scanner: splits source into tokens, inserts the implicit semicolons of Go's grammar and
// reports comments as tokens so the parser can attach them.
// Follows Go's go/scanner; see LICENSE in this folder for its BSD license.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/golang/format/token.h"

namespace vantor::codegen::golang::format {

// Line and column of a byte offset; line 0 means "no position".
struct Position {
  int offset = -1;
  int line = 0;
  int column = 0;
  bool IsValid() const { return line > 0; }
};

// Maps byte offsets to lines and (byte) columns, both 1-based.
class LineTable {
 public:
  explicit LineTable(std::string_view src);
  int Line(int offset) const;
  Position At(int offset) const;
  int LineCount() const { return static_cast<int>(starts_.size()); }
  int LineStart(int line) const { return starts_[line - 1]; }
  // Joins line `line` with the one after it: offsets on the next line then count as being on
  // `line`, their columns measured from its start.
  void MergeLine(int line);

 private:
  std::vector<int> starts_;
  mutable size_t hint_ = 0;  // index of the line found last; lookups cluster around it
};

struct SyntaxError {
  int offset;
  std::string message;
};

struct Token {
  Tok tok = Tok::kIllegal;
  int pos = 0;
  std::string_view lit;  // identifiers, literals, comments; "\n" for an implicit semicolon
  int end = 0;           // offset just past a comment (its text may have lost carriage returns)
};

class Scanner {
 public:
  // `src` must outlive the scanner and every token it returns.
  Scanner(std::string_view src, std::vector<SyntaxError>* errors);
  Token Scan();
  // Texts the scanner had to copy; they must live as long as the tokens.
  std::deque<std::string> TakeOwned() { return std::move(owned_); }

 private:
  void Error(int offset, std::string message);
  void SkipWhitespace();
  bool FindLineEnd() const;
  std::string_view ScanComment();
  std::string_view ScanIdentifier();
  Tok ScanNumber();
  void ScanEscape(char quote);
  void ScanString();
  std::string_view ScanRawString();
  void ScanChar();
  // Returns the text without carriage returns, owned by the scanner when it had to change.
  std::string_view StripCR(std::string_view text);
  // Reports every invalid UTF-8 sequence of `text`, which starts at offset `start`.
  void CheckUtf8(std::string_view text, int start);
  char Peek(int ahead = 0) const {
    size_t i = static_cast<size_t>(offset_ + ahead);
    return i < src_.size() ? src_[i] : '\0';
  }
  bool AtEnd() const { return static_cast<size_t>(offset_) >= src_.size(); }

  std::string_view src_;
  std::vector<SyntaxError>* errors_;
  int offset_ = 0;
  bool insert_semi_ = false;
  std::deque<std::string> owned_;
};

}  // namespace vantor::codegen::golang::format
