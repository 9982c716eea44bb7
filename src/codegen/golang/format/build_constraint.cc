// Follows Go's go/build/constraint; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/build_constraint.h"

#include <memory>

namespace vantor::codegen::golang::format {
namespace {

std::string_view TrimSpace(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Returns the expression text after `prefix` when `line` is such a constraint line.
std::optional<std::string_view> Split(std::string_view line, bool go_build) {
  // A single trailing newline is allowed, but any other newline means the text spans several lines
  // and is not a constraint line.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (line.find('\n') != std::string_view::npos) return std::nullopt;
  std::string_view rest;
  if (go_build) {
    if (line.substr(0, 10) != "//go:build") return std::nullopt;
    // The prefix must start at column 0. Trailing white space is trimmed before the ten prefix
    // bytes are cut, so "//go:build   " leaves an empty expression.
    rest = TrimSpace(line).substr(10);
  } else {
    if (line.substr(0, 2) != "//") return std::nullopt;
    // Unlike "//go:build", white space may come between "//" and "+build".
    line = TrimSpace(line.substr(2));
    if (line.substr(0, 6) != "+build") return std::nullopt;
    rest = line.substr(6);
  }
  std::string_view trim = TrimSpace(rest);
  // The keyword must be followed by white space or by nothing. "//go:buildx" leaves rest "x",
  // which trims to the same non-empty size and is rejected; an empty rest is accepted as an empty
  // expression.
  if (rest.size() == trim.size() && !rest.empty()) return std::nullopt;
  return trim;
}

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;
// An immutable expression tree shared through shared_ptr. kTag uses only tag, kNot only x, and
// kAnd and kOr use x and y.
struct Expr {
  enum Kind { kTag, kNot, kAnd, kOr } kind;
  std::string tag;
  ExprPtr x, y;
};

ExprPtr Tag(std::string name) {
  return std::make_shared<Expr>(Expr{Expr::kTag, std::move(name), {}, {}});
}
ExprPtr Not(ExprPtr x) { return std::make_shared<Expr>(Expr{Expr::kNot, {}, std::move(x), {}}); }
ExprPtr And(ExprPtr x, ExprPtr y) {
  return std::make_shared<Expr>(Expr{Expr::kAnd, {}, std::move(x), std::move(y)});
}
ExprPtr Or(ExprPtr x, ExprPtr y) {
  return std::make_shared<Expr>(Expr{Expr::kOr, {}, std::move(x), std::move(y)});
}

// Adds parentheses only where precedence needs them: an && or || under !, and an operand of the
// other binary kind. Or(And(a,b),c) prints "a && b || c", while And(Or(a,b),c) prints "(a || b) &&
// c". Nesting of the same kind needs none, since both operators are associative.
std::string ToString(const ExprPtr& x) {
  switch (x->kind) {
    case Expr::kTag:
      return x->tag;
    case Expr::kNot: {
      std::string s = ToString(x->x);
      if (x->x->kind == Expr::kAnd || x->x->kind == Expr::kOr) s = "(" + s + ")";
      return "!" + s;
    }
    case Expr::kAnd:
    case Expr::kOr: {
      Expr::Kind wrap = x->kind == Expr::kAnd ? Expr::kOr : Expr::kAnd;
      auto arg = [&](const ExprPtr& e) {
        std::string s = ToString(e);
        return e->kind == wrap ? "(" + s + ")" : s;
      };
      return arg(x->x) + (x->kind == Expr::kAnd ? " && " : " || ") + arg(x->y);
    }
  }
  return "";
}

// Bytes of 0x80 and above are accepted, so every byte of a multi-byte UTF-8 character passes.
bool IsTagChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c >= 0x80;
}

bool IsValidTag(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    if (!IsTagChar(c)) return false;
  }
  return true;
}

// Parser of //go:build expressions: || below &&, ! binds tightest, parentheses group.
class ExprParser {
 public:
  explicit ExprParser(std::string_view text) : s_(text) {}

  // Returns null on any lexical or syntax error, or when tokens remain after a full expression.
  // For "a b", ParseOr stops at the tag b, so tok_ is not kEnd.
  ExprPtr Parse() {
    Lex();
    ExprPtr x = ParseOr();
    if (!ok_ || tok_ != kEnd) return nullptr;
    return x;
  }

 private:
  enum TokKind { kEnd, kLParen, kRParen, kNot, kAndTok, kOrTok, kTagTok, kBad };

  // Keeps one token of lookahead in tok_, with a tag's text in tag_. A lone '&', a lone '|' or any
  // other unknown byte gives kBad and clears ok_.
  void Lex() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    if (pos_ >= s_.size()) {
      tok_ = kEnd;
      return;
    }
    char c = s_[pos_];
    if (c == '(' || c == ')' || c == '!') {
      tok_ = c == '(' ? kLParen : c == ')' ? kRParen : kNot;
      ++pos_;
      return;
    }
    if (s_.substr(pos_, 2) == "&&" || s_.substr(pos_, 2) == "||") {
      // The substr test above matched either "&&" or "||", so the first byte tells which.
      tok_ = c == '&' ? kAndTok : kOrTok;
      pos_ += 2;
      return;
    }
    size_t start = pos_;
    while (pos_ < s_.size() && IsTagChar(s_[pos_])) ++pos_;
    if (pos_ == start) {
      tok_ = kBad;
      ok_ = false;
      return;
    }
    tok_ = kTagTok;
    tag_ = std::string(s_.substr(start, pos_ - start));
  }

  ExprPtr ParseOr() {
    // Left-associative: "a || b || c" builds Or(Or(a,b),c). ParseAnd does the same for &&.
    ExprPtr x = ParseAnd();
    while (ok_ && tok_ == kOrTok) {
      Lex();
      x = Or(x, ParseAnd());
    }
    return x;
  }
  ExprPtr ParseAnd() {
    ExprPtr x = ParseNot();
    while (ok_ && tok_ == kAndTok) {
      Lex();
      x = And(x, ParseNot());
    }
    return x;
  }
  ExprPtr ParseNot() {
    // Caps nesting at 100. Each '!' and each parenthesis passes through here, so this bounds
    // recursion on input such as a long run of '(' or '!'. Past the cap, a placeholder tag comes
    // back and Parse discards the whole tree.
    if (++depth_ > 100) ok_ = false;
    if (!ok_) return Tag("");
    if (tok_ == kNot) {
      Lex();
      ExprPtr x = Not(ParseNot());
      --depth_;
      return x;
    }
    ExprPtr x = ParseAtom();
    --depth_;
    return x;
  }
  ExprPtr ParseAtom() {
    if (tok_ == kLParen) {
      Lex();
      ExprPtr x = ParseOr();
      // A missing ')' clears ok_, but the current token is still consumed so parsing can unwind.
      if (tok_ != kRParen) ok_ = false;
      Lex();
      return x;
    }
    if (tok_ != kTagTok) {
      ok_ = false;
      // The placeholder keeps the tree non-null while parsing unwinds; Parse returns null because
      // ok_ is false.
      return Tag("");
    }
    ExprPtr x = Tag(tag_);
    Lex();
    return x;
  }

  std::string_view s_;
  size_t pos_ = 0;
  TokKind tok_ = kEnd;
  std::string tag_;
  bool ok_ = true;
  int depth_ = 0;
};

// "// +build a,!b c" is (a && !b) || c; malformed terms read as the tag "ignore".
ExprPtr ParsePlusBuild(std::string_view text) {
  // Space- or tab-separated clauses are ORed, and the comma-separated literals inside a clause are
  // ANDed. Empty text yields Tag("ignore").
  ExprPtr x;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    std::string_view clause = text.substr(i, end - i);
    i = end;
    ExprPtr y;
    size_t k = 0;
    while (true) {
      size_t comma = clause.find(',', k);
      std::string_view lit =
          clause.substr(k, comma == std::string_view::npos ? std::string_view::npos : comma - k);
      ExprPtr z;
      // "!!x" and a bare "!" become "ignore". "!x@" becomes Not(ignore). An empty literal, as
      // between the commas of "a,,b", fails IsValidTag and also becomes "ignore".
      if (lit.substr(0, 2) == "!!" || lit == "!") {
        z = Tag("ignore");
      } else {
        bool neg = !lit.empty() && lit[0] == '!';
        if (neg) lit.remove_prefix(1);
        z = IsValidTag(lit) ? Tag(std::string(lit)) : Tag("ignore");
        if (neg) z = Not(z);
      }
      y = y ? And(y, z) : z;
      if (comma == std::string_view::npos) break;
      k = comma + 1;
    }
    x = x ? Or(x, y) : y;
  }
  return x ? x : Tag("ignore");
}

// Moves negations to the leaves: !(a && b) becomes !a || !b.
ExprPtr PushNot(const ExprPtr& x, bool negate) {
  switch (x->kind) {
    case Expr::kNot:
      if (x->x->kind == Expr::kTag && !negate) return x;
      return PushNot(x->x, !negate);
    case Expr::kTag:
      return negate ? Not(x) : x;
    case Expr::kAnd:
    case Expr::kOr: {
      ExprPtr a = PushNot(x->x, negate);
      ExprPtr b = PushNot(x->y, negate);
      bool is_and = (x->kind == Expr::kAnd) != negate;
      if (!negate && a == x->x && b == x->y) return x;
      return is_and ? And(a, b) : Or(a, b);
    }
  }
  return x;
}

// Flattens a chain of one operator kind into its operands, left to right: And(And(a,b),c) gives
// [a,b,c].
void Split(const ExprPtr& x, Expr::Kind kind, std::vector<ExprPtr>* out) {
  if (x->kind == kind) {
    Split(x->x, kind, out);
    Split(x->y, kind, out);
    return;
  }
  out->push_back(x);
}

// The "// +build" lines equivalent to `x`: an AND of lines, each an OR of comma-joined ANDs.
std::vector<std::string> PlusBuildLines(const ExprPtr& expr) {
  // Top-level && operands become separate lines. Each line's || alternatives are space-separated,
  // and the && literals inside an alternative are comma-joined. An OR below an AND below an OR, as
  // in a || (b && (c || d)), cannot be written this way and yields the single error line.
  ExprPtr x = PushNot(expr, false);
  std::vector<std::vector<std::vector<ExprPtr>>> split;
  std::vector<ExprPtr> ors;
  Split(x, Expr::kAnd, &ors);
  for (const ExprPtr& o : ors) {
    std::vector<std::vector<ExprPtr>> ands;
    std::vector<ExprPtr> terms;
    Split(o, Expr::kOr, &terms);
    for (const ExprPtr& t : terms) {
      std::vector<ExprPtr> lits;
      Split(t, Expr::kAnd, &lits);
      for (const ExprPtr& lit : lits) {
        if (lit->kind != Expr::kTag && lit->kind != Expr::kNot) {
          return {"// +build error: expression too complex for // +build lines"};
        }
      }
      ands.push_back(std::move(lits));
    }
    split.push_back(std::move(ands));
  }
  size_t max_or = 0;
  for (const auto& o : split) max_or = std::max(max_or, o.size());
  // When no line has alternatives, every line is one AND group, so all literals merge into a
  // single line. "a && b" gives "// +build a,b" instead of two lines.
  if (max_or == 1) {
    std::vector<ExprPtr> lits;
    for (const auto& o : split) lits.insert(lits.end(), o[0].begin(), o[0].end());
    split = {{lits}};
  }
  std::vector<std::string> lines;
  for (const auto& o : split) {
    std::string line = "// +build";
    for (const auto& a : o) {
      line += ' ';
      for (size_t i = 0; i < a.size(); ++i) {
        if (i > 0) line += ',';
        line += ToString(a[i]);
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

bool IsGoBuildLine(std::string_view text) { return Split(text, true).has_value(); }
bool IsPlusBuildLine(std::string_view text) { return Split(text, false).has_value(); }

std::optional<std::vector<std::string>> CanonicalBuildLines(
    const std::vector<std::string>& go_build, const std::vector<std::string>& plus_build) {
  // A line that does not read as a constraint (an indented one keeps its indentation) leaves
  // the block as written.
  ExprPtr x;
  // Without a //go:build line, each "// +build" line is a separate constraint, and the lines are
  // ANDed. With one //go:build line, the "// +build" lines are not read; they are regenerated from
  // it. Two or more //go:build lines, or none at all with no "// +build" lines, leave x null.
  if (go_build.empty()) {
    for (const std::string& line : plus_build) {
      std::optional<std::string_view> text = Split(line, false);
      if (!text) return std::nullopt;
      ExprPtr y = ParsePlusBuild(*text);
      x = x ? And(x, y) : y;
    }
  } else if (go_build.size() == 1) {
    std::optional<std::string_view> text = Split(go_build[0], true);
    if (!text) return std::nullopt;
    x = ExprParser(*text).Parse();
  }
  if (x == nullptr) return std::nullopt;
  std::vector<std::string> lines{"//go:build " + ToString(x)};
  // New "// +build" lines are produced only when the file already had some.
  if (!plus_build.empty()) {
    std::vector<std::string> plus = PlusBuildLines(x);
    lines.insert(lines.end(), plus.begin(), plus.end());
  }
  return lines;
}

}  // namespace vantor::codegen::golang::format
