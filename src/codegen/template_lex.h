#pragma once
// Splits template source into text and the tokens of its actions. Trim markers are applied here:
// "{{- " drops the white space before the action, " -}}" the white space after it. Comments
// ("{{/* ... */}}") leave no token.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::codegen::template_internal {

enum class Tok {
  kText,
  kLeft,      // "{{"
  kRight,     // "}}"
  kDot,       // "."
  kField,     // ".Name"; text is Name
  kVariable,  // "$name" or "$"; text is name (empty for "$")
  kDeclare,   // ":="
  kAssign,    // "="
  kLParen,
  kRParen,
  kPipe,
  kComma,
  kString,  // text is the decoded value
  kNumber,  // number holds the value
  kIdent,   // keywords, true/false/nil, function names
  kEnd,     // end of the source
};

struct Token {
  Tok kind;
  std::string text;
  int64_t number = 0;
  int line = 0;
  int col = 0;          // of the token's first character, or of the action's "{{"
  bool spaced = false;  // white space separates it from the previous token of the action
};

// Throws vantor::Fault on malformed source (unclosed action or comment, bad literal, stray
// character).
std::vector<Token> Lex(std::string_view name, std::string_view source);

}  // namespace vantor::codegen::template_internal
