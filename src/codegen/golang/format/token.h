#pragma once
// Go tokens: kinds, spellings and binary operator precedence.
// Follows Go's go/token; see LICENSE in this folder for its BSD license.
#include <cstdint>
#include <string_view>

namespace vantor::codegen::golang::format {

enum class Tok : uint8_t {
  kIllegal,
  kEOF,
  kComment,
  // Literals.
  kIdent,
  kInt,
  kFloat,
  kImag,
  kChar,
  kString,
  // Operators and delimiters.
  kAdd,
  kSub,
  kMul,
  kQuo,
  kRem,
  kAnd,
  kOr,
  kXor,
  kShl,
  kShr,
  kAndNot,
  kAddAssign,
  kSubAssign,
  kMulAssign,
  kQuoAssign,
  kRemAssign,
  kAndAssign,
  kOrAssign,
  kXorAssign,
  kShlAssign,
  kShrAssign,
  kAndNotAssign,
  kLAnd,
  kLOr,
  kArrow,
  kInc,
  kDec,
  kEql,
  kLss,
  kGtr,
  kAssign,
  kNot,
  kNeq,
  kLeq,
  kGeq,
  kDefine,
  kEllipsis,
  kLParen,
  kLBrack,
  kLBrace,
  kComma,
  kPeriod,
  kRParen,
  kRBrack,
  kRBrace,
  kSemicolon,
  kColon,
  kTilde,
  // Keywords.
  kBreak,
  kCase,
  kChan,
  kConst,
  kContinue,
  kDefault,
  kDefer,
  kElse,
  kFallthrough,
  kFor,
  kFunc,
  kGo,
  kGoto,
  kIf,
  kImport,
  kInterface,
  kMap,
  kPackage,
  kRange,
  kReturn,
  kSelect,
  kStruct,
  kSwitch,
  kType,
  kVar,
  kCount,
};

inline constexpr int kLowestPrec = 0;
inline constexpr int kUnaryPrec = 6;
inline constexpr int kHighestPrec = 7;

std::string_view TokString(Tok t);
// Binary operator precedence (1..5), or kLowestPrec for anything else.
int Precedence(Tok t);
bool IsKeyword(Tok t);
bool IsLiteral(Tok t);
// Keyword token for `word`, or kIdent.
Tok LookupKeyword(std::string_view word);

}  // namespace vantor::codegen::golang::format
