// Follows Go's go/token; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/token.h"

#include <array>

namespace vantor::codegen::golang::format {
namespace {

// Entries are indexed by Tok value, so they must follow the enumerators' order. The array's size,
// kCount, rejects extra entries at compile time.
constexpr std::array<std::string_view, static_cast<size_t>(Tok::kCount)> kSpellings = {
    // One line per token class, in Go's order.
    // clang-format off
    "ILLEGAL", "EOF", "COMMENT", "IDENT", "INT", "FLOAT", "IMAG", "CHAR", "STRING",
    "+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "&^",
    "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "&^=",
    "&&", "||", "<-", "++", "--", "==", "<", ">", "=", "!",
    "!=", "<=", ">=", ":=", "...",
    "(", "[", "{", ",", ".", ")", "]", "}", ";", ":", "~",
    "break", "case", "chan", "const", "continue", "default", "defer", "else", "fallthrough",
    "for", "func", "go", "goto", "if", "import", "interface", "map", "package", "range",
    "return", "select", "struct", "switch", "type", "var",
    // clang-format on
};

}  // namespace

std::string_view TokString(Tok t) { return kSpellings[static_cast<size_t>(t)]; }

// Gives binary operator levels, where higher binds tighter: in "a || b && c", && (2) outranks ||
// (1). Tokens not listed, such as ! or <-, get kLowestPrec.
int Precedence(Tok t) {
  switch (t) {
    case Tok::kLOr:
      return 1;
    case Tok::kLAnd:
      return 2;
    case Tok::kEql:
    case Tok::kNeq:
    case Tok::kLss:
    case Tok::kLeq:
    case Tok::kGtr:
    case Tok::kGeq:
      return 3;
    case Tok::kAdd:
    case Tok::kSub:
    case Tok::kOr:
    case Tok::kXor:
      return 4;
    case Tok::kMul:
    case Tok::kQuo:
    case Tok::kRem:
    case Tok::kShl:
    case Tok::kShr:
    case Tok::kAnd:
    case Tok::kAndNot:
      return 5;
    default:
      return kLowestPrec;
  }
}

// Both rely on each group's enumerators lying in one contiguous range; identifiers count as
// literals.
bool IsKeyword(Tok t) { return t >= Tok::kBreak && t <= Tok::kVar; }
bool IsLiteral(Tok t) { return t >= Tok::kIdent && t <= Tok::kString; }

Tok LookupKeyword(std::string_view word) {
  // Every keyword has at least two letters and starts between 'b' (break) and 'v' (var), so other
  // words skip the linear search; "Type" fails on its 'T'.
  if (word.size() < 2 || word[0] < 'b' || word[0] > 'v') return Tok::kIdent;
  for (int i = static_cast<int>(Tok::kBreak); i <= static_cast<int>(Tok::kVar); ++i) {
    if (kSpellings[i] == word) return static_cast<Tok>(i);
  }
  return Tok::kIdent;
}

}  // namespace vantor::codegen::golang::format
