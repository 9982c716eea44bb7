// Layout rules of each Go construct. Line breaks follow the source: a construct that spans
// lines in the source keeps breaking at the same places, normalised to gofmt's indentation,
// alignment and spacing. The rows of kLayoutCases in gofmt_oracle_test.cc show one rule each;
// comments below name the row that shows a rule.
// Layout rules follow Go's go/printer; see LICENSE in this folder for its BSD license.
#include <cmath>

#include "codegen/golang/format/printer_impl.h"

namespace vantor::codegen::golang::format::internal {
namespace {

// Expression list modes.
constexpr int kCommaTerm = 1;  // the list may end in a comma before a line break
constexpr int kNoIndent = 2;   // no extra indentation for continuation lines

// Parameter list kinds.
constexpr int kFuncParam = 0;
constexpr int kFuncTParam = 1;
constexpr int kTypeTParam = 2;

// The two binary precedence levels whose spacing depends on context (see Cutoff). The levels
// below them (comparisons, && and ||) always have blanks; unary operators never do.
constexpr int kAddPrec = 4;  // + - | ^
constexpr int kMulPrec = 5;  // * / % << >> & &^
static_assert(kUnaryPrec == kMulPrec + 1);

// Alignment in multi-line expression lists (ExprList). An entry's size is its width printed on
// one line (only the key's, for a key/value pair), or 0 when it does not fit on one line.
constexpr int kSizeInfinity = 1000000;  // size limit for measuring entries: wider than any line
// Consecutive one-line entries that are both at most this wide are never put into separate
// alignment sections because of their sizes.
constexpr int kSmallEntrySize = 40;
// Otherwise an entry starts a new section when its size is at least this many times larger, or
// smaller, than the geometric mean of the sizes before it in the section: one very long key
// would push every value of the block far to the right.
constexpr double kRatioLimit = 2.5;

// A struct or interface type written on one line keeps to one line when it has a single field
// without tag or comment whose type (plus the blank after any names) is at most this wide.
constexpr int kMaxOneLineFieldSize = 30;

// A function body stays on the line of its header when it was on one line in the source, has at
// most kMaxOneLineStmts statements, and header and body are at most kMaxOneLineFuncSize wide.
constexpr int kMaxOneLineFuncSize = 100;
constexpr size_t kMaxOneLineStmts = 5;

constexpr int kSeparatorSize = 2;    // ", " between names, "; " between statements
constexpr int kFuncKeywordSize = 4;  // "func"

// An entry of a const or var block is laid out as the cells names | type | = values | comment.
// Its comment comes after this many cell separators, an empty cell standing in for each part
// the entry lacks, so that the comments of the block line up.
constexpr int kConstVarCommentTabs = 3;

// A lone type parameter whose constraint could be read as an array length expression needs a
// trailing comma: type T[P *C,] ... ("generic declarations" row).
bool CombinesWithName(const Node* x) {
  if (auto* s = As<StarExpr>(x)) return !IsTypeElem(s->x);
  if (auto* b = As<BinaryExpr>(x)) return CombinesWithName(b->x) && !IsTypeElem(b->y);
  return false;
}

const Node* StripParensAlways(const Node* x) {
  while (auto* p = As<ParenExpr>(x)) x = p->x;
  return x;
}

bool IsTypeName(const Node* x) {
  if (x == nullptr) return false;
  if (x->kind == NodeKind::kIdent) return true;
  if (auto* s = As<SelectorExpr>(x)) return IsTypeName(s->x);
  return false;
}

// Drops redundant parentheses around a control clause expression, unless they protect a
// composite literal whose type is a plain name (it would read as the start of a block).
// Shown by the "redundant parentheses in control clauses go" row.
const Node* StripParens(const Node* x) {
  auto* px = As<ParenExpr>(x);
  if (px == nullptr) return x;
  bool strip = true;
  Inspect(px->x, [&](Node* n) {
    if (n->kind == NodeKind::kParenExpr) return false;
    if (auto* c = As<CompositeLit>(n)) {
      if (IsTypeName(c->type)) strip = false;
      return false;
    }
    return true;
  });
  return strip ? StripParens(px->x) : x;
}

// Walks the operators of `e` that print in one run, without parentheses, and records whether
// the additive and multiplicative levels occur, and in `max_problem` the highest precedence of
// an operator that must keep its blanks because its right operand starts with a unary operator
// that would fuse with it into another token. A left operand of lower precedence, or a right
// operand of the same or lower precedence, prints in parentheses and is a primary expression
// here: its spacing is decided on its own.
void WalkBinary(const BinaryExpr* e, bool* has4, bool* has5, int* max_problem) {
  switch (Precedence(e->op)) {
    case kAddPrec:
      *has4 = true;
      break;
    case kMulPrec:
      *has5 = true;
      break;
  }
  if (auto* l = As<BinaryExpr>(e->x)) {
    if (Precedence(l->op) >= Precedence(e->op)) WalkBinary(l, has4, has5, max_problem);
  }
  if (auto* r = As<BinaryExpr>(e->y)) {
    if (Precedence(r->op) > Precedence(e->op)) WalkBinary(r, has4, has5, max_problem);
  } else if (e->y->kind == NodeKind::kStarExpr) {
    if (e->op == Tok::kQuo) *max_problem = kMulPrec;  // a/*p would open a comment
  } else if (auto* u = As<UnaryExpr>(e->y)) {
    // Written tight, a & &b, a & ^b and a + +b would scan as a && b, a &^ b and a++ b.
    std::string pair = std::string(TokString(e->op)) + std::string(TokString(u->op));
    if (pair == "/*" || pair == "&&" || pair == "&^") {
      *max_problem = kMulPrec;
    } else if (pair == "++" || pair == "--") {
      if (*max_problem < kAddPrec) *max_problem = kAddPrec;
    }
  }
}

// The precedence from which the binary operators of `e` are printed without blanks around
// them: an operator gets blanks when its precedence is below the cutoff. `depth` is 1 for a
// whole expression and grows for nested operands (see DiffPrec), indices and the arguments of
// calls with several arguments; parentheses take one level back. At depth 1 blanks are used
// freely, deeper down the layout is compact. The cutoff never goes below kAddPrec, so
// comparisons, && and || always keep their blanks (which also keeps a < -b and a < <-c
// readable). In order:
//  - an operator that needs its blanks to keep tokens apart (see WalkBinary) keeps them, and
//    so does every operator of lower precedence: a + +b;
//  - at depth 1 with both levels present, only the additive operators get blanks, so that the
//    spacing shows the grouping: a*b + c, a<<2 | b;
//  - at depth 1 with one level only, every operator gets blanks: a * b, a + b - c;
//  - deeper, neither level gets blanks: f(a*b, c+d), s[i+1].
// Shown by the "binary spacing follows precedence" row.
int Cutoff(const BinaryExpr* e, int depth) {
  bool has4 = false;
  bool has5 = false;
  int max_problem = 0;
  WalkBinary(e, &has4, &has5, &max_problem);
  if (max_problem > 0) return max_problem + 1;
  if (has4 && has5) return depth == 1 ? kMulPrec : kAddPrec;
  return depth == 1 ? kUnaryPrec : kAddPrec;
}

// Depth added for an operand of a binary operator of precedence `prec`: none for a left operand
// that continues the same run of operators (a + b + c), one for anything else.
int DiffPrec(const Node* x, int prec) {
  auto* b = As<BinaryExpr>(x);
  if (b == nullptr || prec != Precedence(b->op)) return 1;
  return 0;
}

// Parentheses take back one level of depth, so that (a + b) * c keeps the blanks inside.
int ReduceDepth(int depth) { return depth > 1 ? depth - 1 : 1; }

// Number literal spellings gofmt normalises: lower-case prefixes and exponents, and an imaginary
// literal without fraction or exponent loses its leading zeros. Shown by the "number literals
// are normalised" row.
std::string_view NormalizedNumber(Tok kind, std::string_view x, std::string* storage) {
  if ((kind != Tok::kInt && kind != Tok::kFloat && kind != Tok::kImag) || x.size() < 2) return x;
  std::string s(x);
  std::string_view prefix = x.substr(0, 2);
  if (prefix == "0X") {
    s[1] = 'x';
    if (size_t i = s.rfind('P'); i != std::string::npos) s[i] = 'p';
  } else if (prefix == "0x") {
    size_t i = s.rfind('P');
    if (i == std::string::npos) return x;
    s[i] = 'p';
  } else if (prefix == "0O") {
    s[1] = 'o';
  } else if (prefix == "0o" || prefix == "0b") {
    return x;
  } else if (prefix == "0B") {
    s[1] = 'b';
  } else {
    if (size_t i = s.rfind('E'); i != std::string::npos) {
      s[i] = 'e';
    } else if (s.back() == 'i' && s.find_first_of(".e") == std::string::npos) {
      size_t j = s.find_first_not_of("0_");
      s = s.substr(j);
      if (s == "i") s = "0i";
    }
  }
  if (s == x) return x;
  *storage = std::move(s);
  return *storage;
}

// Import paths are printed double-quoted when that spelling is equivalent and plain.
std::string SanitizeImportPath(std::string_view lit) {
  if (lit.size() < 2) return std::string(lit);
  std::string s;
  if (lit[0] == '`') {
    s = std::string(lit.substr(1, lit.size() - 2));
  } else {
    for (size_t i = 1; i + 1 < lit.size(); ++i) {
      if (lit[i] != '\\') {
        s += lit[i];
        continue;
      }
      return std::string(lit);  // escapes are rare in paths; keep them as written
    }
  }
  if (s.empty()) return std::string(lit);
  static constexpr std::string_view kIllegal = "!\"#$%&'()*,:;<=>?[\\]^{|}`";
  for (unsigned char c : s) {
    if (c <= ' ' || c == 0x7f || kIllegal.find(static_cast<char>(c)) != std::string_view::npos) {
      return std::string(lit);
    }
  }
  return "\"" + s + "\"";
}

}  // namespace

// Breaks the line as often as the source does before `line` (at most kMaxNewlines times, so
// at most one blank line survives), but at least `min` times. `ws` goes before the first break.
// A new section starts with a form feed, which ends the current alignment block: what follows
// must not line up with what came before. Returns the number of breaks, a form feed counting
// as two, so that callers see a result above 1 whenever an alignment block ended. Shown by the
// "blank lines collapse and vanish at block edges" row.
int Printer::Linebreak(int line, int min, WhiteSpace ws, bool new_section) {
  int n = std::max(std::min(line - pos_.line, kMaxNewlines), min);
  if (n <= 0) return 0;
  int nbreaks = 0;
  Ws(ws);
  if (new_section) {
    Ws(kFormfeed);
    --n;
    nbreaks = 2;
  }
  nbreaks += n;
  for (; n > 0; --n) Ws(kNewline);
  return nbreaks;
}

void Printer::IdentList(const std::vector<Ident*>& list, bool indent) {
  std::vector<Node*> xlist(list.begin(), list.end());
  ExprList(-1, xlist, 1, indent ? 0 : kNoIndent, -1);
}

void Printer::ExprList(int prev0, const std::vector<Node*>& list, int depth, int mode, int next0) {
  if (list.empty()) return;
  Position prev = PosFor(prev0);
  Position next = PosFor(next0);
  int line = LineFor(list.front()->pos);
  int end_line = LineFor(list.back()->end);
  if (prev.IsValid() && prev.line == line && line == end_line) {
    // The whole list is on the line of the opening token: keep it on one line. Each comma takes
    // the position of the entry after it, so a comment between two entries goes before it.
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) {
        SetPos(list[i]->pos);
        PrintToken(Tok::kComma);
        Ws(kBlank);
      }
      Expr0(list[i], depth);
    }
    return;
  }
  // Multi-line list: break where the source broke, and indent the continuation lines once (the
  // indentation comes with the first break; kNoIndent when the caller has indented already).
  // Entries that start lines form alignment sections: key/value pairs align their values in a
  // column, and trailing comments line up, unless neighbouring entries differ too much in size.
  WhiteSpace ws = (mode & kNoIndent) == 0 ? kIndent : kIgnore;
  // A break before the first entry starts a new section: the list must not align with
  // whatever precedes it.
  int prev_break = -1;  // index of the last entry that started a line
  if (prev.IsValid() && prev.line < line && Linebreak(line, 0, ws, true) > 0) {
    ws = kIgnore;
    prev_break = 0;
  }
  int size = 0;
  // The sizes of the current section, as the sum of their logarithms and their count, give
  // their geometric mean, which a new entry's size is compared with.
  double lnsum = 0;
  int count = 0;
  int prev_line = prev.line;
  for (size_t i = 0; i < list.size(); ++i) {
    const Node* x = list[i];
    line = LineFor(x->pos);
    // Whether a line break before this entry must end the alignment section (a form feed).
    bool use_ff = true;
    int prev_size = size;
    // An entry that does not fit on one line, or any entry when the tokens around the list
    // have no position (a tree built by hand), gets size 0 and never aligns with the others.
    size = NodeSize(x, kSizeInfinity);
    auto* pair = As<KeyValueExpr>(x);
    if (size <= kSizeInfinity && prev.IsValid() && next.IsValid()) {
      if (pair != nullptr) size = NodeSize(pair->key, kSizeInfinity);
    } else {
      size = 0;
    }
    // Two one-line entries in a row stay in one section when the section has no sizes yet,
    // when both are small, or when this one is within kRatioLimit of the section's geometric
    // mean in either direction.
    if (prev_size > 0 && size > 0) {
      if (count == 0 || (prev_size <= kSmallEntrySize && size <= kSmallEntrySize)) {
        use_ff = false;
      } else {
        double geomean = std::exp(lnsum / count);
        double ratio = size / geomean;
        use_ff = kRatioLimit * ratio <= 1 || kRatioLimit <= ratio;
      }
    }
    bool needs_linebreak = 0 < prev_line && prev_line < line;
    if (i > 0) {
      // On one line the comma takes the position of the next entry, so a comment between the
      // two goes before it; before a line break it keeps the current position, so a comment
      // ending the line stays after it.
      if (!needs_linebreak) SetPos(x->pos);
      PrintToken(Tok::kComma);
      bool needs_blank = true;
      if (needs_linebreak) {
        // A plain newline keeps the section (and its comment column) going. A form feed ends
        // it when the sizes say so, or when the line before held several entries: a line of
        // several entries does not belong in one column with lines of single entries.
        int nbreaks = Linebreak(line, 0, ws, use_ff || prev_break + 1 < static_cast<int>(i));
        if (nbreaks > 0) {
          ws = kIgnore;
          prev_break = static_cast<int>(i);
          needs_blank = false;
        }
        // A form feed or a blank line ends the alignment block anyway: the next entry starts
        // a new geometric mean.
        if (nbreaks > 1) {
          lnsum = 0;
          count = 0;
        }
      }
      if (needs_blank) Ws(kBlank);
    }
    // A one-line pair that starts its line puts a cell break after the colon, so that the
    // values of consecutive pairs line up in a column. Shown by the "key-value columns in
    // multi-line composite literals" row, whose long key starts a section of its own.
    if (list.size() > 1 && pair != nullptr && size > 0 && needs_linebreak) {
      Expr(pair->key);
      SetPos(pair->colon);
      PrintToken(Tok::kColon);
      Ws(kVtab);
      Expr(pair->value);
    } else {
      Expr0(x, depth);
    }
    if (size > 0) {
      lnsum += std::log(static_cast<double>(size));
      ++count;
    }
    prev_line = line;
  }
  // A closing token on a line of its own gets a comma after the last entry (Go's semicolon
  // rule requires one there) and a line break; a closing token on the line of the last entry
  // gets neither, so {1, 2,} loses its comma. The "closing brace on its own line gets a
  // trailing comma" row shows lists whose closing token stays on the last entry's line.
  if ((mode & kCommaTerm) != 0 && next.IsValid() && pos_.line < next.line) {
    PrintToken(Tok::kComma);
    if (ws == kIgnore && (mode & kNoIndent) == 0) Ws(kUnindent);
    Ws(kFormfeed);
    return;
  }
  if (ws == kIgnore && (mode & kNoIndent) == 0) Ws(kUnindent);
}

// A parameter list breaks where the source breaks between parameters; the parameters after
// the first break are indented once. A closing token on a line of its own gets a trailing
// comma and a line break. Shown by the "parameter lists broken across lines" row.
void Printer::Parameters(const FieldList* fields, int mode) {
  Tok open = mode == kFuncParam ? Tok::kLParen : Tok::kLBrack;
  Tok close = mode == kFuncParam ? Tok::kRParen : Tok::kRBrack;
  SetPos(fields->opening);
  PrintToken(open);
  if (!fields->list.empty()) {
    int prev_line = LineFor(fields->opening);
    WhiteSpace ws = kIndent;
    for (size_t i = 0; i < fields->list.size(); ++i) {
      const Field* par = fields->list[i];
      int par_line_beg = LineFor(par->pos);
      int par_line_end = LineFor(par->end);
      bool needs_linebreak = 0 < prev_line && prev_line < par_line_beg;
      if (i > 0) {
        if (!needs_linebreak) SetPos(par->pos);
        PrintToken(Tok::kComma);
      }
      if (needs_linebreak && Linebreak(par_line_beg, 0, ws, true) > 0) {
        ws = kIgnore;
      } else if (i > 0) {
        Ws(kBlank);
      }
      if (!par->names.empty()) {
        // A names list spanning lines indents itself only if no break has indented the list.
        IdentList(par->names, ws == kIndent);
        Ws(kBlank);
      }
      Expr(StripParensAlways(par->type));
      prev_line = par_line_end;
    }
    int closing = LineFor(fields->closing);
    if (0 < prev_line && prev_line < closing) {
      PrintToken(Tok::kComma);
      Linebreak(closing, 0, kIgnore, true);
    } else if (mode == kTypeTParam && fields->NumFields() == 1 &&
               CombinesWithName(fields->list[0]->type)) {
      PrintToken(Tok::kComma);
    }
    if (ws == kIgnore) Ws(kUnindent);
  }
  SetPos(fields->closing);
  PrintToken(close);
}

void Printer::Signature(const FuncType* sig) {
  if (sig->type_params != nullptr) Parameters(sig->type_params, kFuncTParam);
  if (sig->params != nullptr) {
    Parameters(sig->params, kFuncParam);
  } else {
    PrintToken(Tok::kLParen);
    PrintToken(Tok::kRParen);
  }
  const FieldList* res = sig->results;
  int n = res != nullptr ? res->NumFields() : 0;
  if (n > 0) {
    Ws(kBlank);
    // A single unnamed result needs no parentheses.
    if (n == 1 && res->list[0]->names.empty()) {
      Expr(StripParensAlways(res->list[0]->type));
      return;
    }
    Parameters(res, kFuncParam);
  }
}

// Reports whether a field list that is on one line in the source stays there: a single field
// with neither tag nor comment, narrow enough (kMaxOneLineFieldSize): struct{ x int }.
bool Printer::IsOneLineFieldList(const std::vector<Field*>& list) {
  if (list.size() != 1) return false;
  const Field* f = list[0];
  if (f->tag != nullptr || f->comment != nullptr) return false;
  int names_size = 0;
  for (size_t i = 0; i < f->names.size(); ++i) {
    if (i > 0) names_size += kSeparatorSize;
    for (unsigned char c : f->names[i]->name) names_size += (c & 0xC0) != 0x80;  // runes
    if (names_size >= kMaxOneLineFieldSize) break;
  }
  // The names count only as the blank before the type, not with their width: gofmt measures
  // this way, and the limit must cut where it does.
  if (names_size > 0) names_size = 1;
  int type_size = NodeSize(f->type, kMaxOneLineFieldSize);
  return names_size + type_size <= kMaxOneLineFieldSize;
}

void Printer::FieldListLayout(const FieldList* fields, bool is_struct) {
  int lbrace = fields->opening;
  int rbrace = fields->closing;
  const std::vector<Field*>& list = fields->list;
  bool has_comments = CommentBefore(PosFor(rbrace));
  bool src_is_one_line = lbrace >= 0 && rbrace >= 0 && LineFor(lbrace) == LineFor(rbrace);
  // An empty list, or a short one-field list, written on one line without comments stays on one
  // line: struct{}, interface{ M() }. Anything else gets one field per line.
  if (!has_comments && src_is_one_line) {
    if (list.empty()) {
      SetPos(lbrace);
      PrintToken(Tok::kLBrace);
      SetPos(rbrace);
      PrintToken(Tok::kRBrace);
      return;
    }
    if (IsOneLineFieldList(list)) {
      SetPos(lbrace);
      PrintToken(Tok::kLBrace);
      Ws(kBlank);
      const Field* f = list[0];
      if (is_struct) {
        for (size_t i = 0; i < f->names.size(); ++i) {
          if (i > 0) {
            PrintToken(Tok::kComma);
            Ws(kBlank);
          }
          Expr(f->names[i]);
        }
        if (!f->names.empty()) Ws(kBlank);
        Expr(f->type);
      } else if (!f->names.empty()) {
        Expr(f->names[0]);
        Signature(static_cast<const FuncType*>(f->type));
      } else {
        Expr(f->type);
      }
      Ws(kBlank);
      SetPos(rbrace);
      PrintToken(Tok::kRBrace);
      return;
    }
  }
  Ws(kBlank);
  SetPos(lbrace);
  PrintToken(Tok::kLBrace);
  Ws(kIndent);
  if (has_comments || !list.empty()) Ws(kFormfeed);
  if (is_struct) {
    // Fields are rows of cells (names, type, tag, comment) that the tabwriter aligns in
    // columns; a lone field has nothing to align with and uses blanks. Shown by the "struct
    // fields, tags and comments align in columns" row.
    WhiteSpace sep = list.size() == 1 ? kBlank : kVtab;
    int line = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const Field* f = list[i];
      // A field after one that spanned several lines starts a new alignment section.
      if (i > 0) Linebreak(LineFor(f->pos), 1, kIgnore, out_.line - line > 0);
      // Separators still owed before a line comment: untagged fields put it in the third cell,
      // after [names][type] or after [type] and an empty cell.
      int extra_tabs = 0;
      SetComment(f->doc);
      line_ptr_ = &line;
      if (!f->names.empty()) {
        IdentList(f->names, false);
        Ws(sep);
        Expr(f->type);
        extra_tabs = 1;
      } else {
        Expr(f->type);
        extra_tabs = 2;
      }
      if (f->tag != nullptr) {
        // A named field's tag comes after an extra, empty cell, as in gofmt; the tabwriter
        // discards a column whose cells are all empty.
        if (!f->names.empty() && sep == kVtab) Ws(sep);
        Ws(sep);
        Expr(f->tag);
        extra_tabs = 0;
      }
      if (f->comment != nullptr) {
        for (; extra_tabs > 0; --extra_tabs) Ws(sep);
        SetComment(f->comment);
      }
    }
    line_ptr_ = nullptr;  // a field cut short by a measurement left it unread; `line` ends here
  } else {
    int line = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const Field* f = list[i];
      // An element after one that spanned several lines starts a new alignment section.
      if (i > 0) Linebreak(LineFor(f->pos), 1, kIgnore, out_.line - line > 0);
      SetComment(f->doc);
      line_ptr_ = &line;
      if (!f->names.empty()) {
        Expr(f->names[0]);
        Signature(static_cast<const FuncType*>(f->type));
      } else {
        Expr(f->type);
      }
      SetComment(f->comment);
    }
    line_ptr_ = nullptr;
  }
  Ws(kUnindent);
  Ws(kFormfeed);
  SetPos(rbrace);
  PrintToken(Tok::kRBrace);
}

void Printer::BinaryExprLayout(const BinaryExpr* x, int prec1, int cutoff, int depth) {
  int prec = Precedence(x->op);
  if (prec < prec1) {
    // Parentheses are needed: only happens for trees built by hand, kept for safety.
    PrintToken(Tok::kLParen);
    Expr0(x, ReduceDepth(depth));
    PrintToken(Tok::kRParen);
    return;
  }
  bool print_blank = prec < cutoff;  // see Cutoff
  WhiteSpace ws = kIndent;
  Expr1(x->x, prec, depth + DiffPrec(x->x, prec));
  if (print_blank) Ws(kBlank);
  // The operator stays at the end of the line; when the source broke the line between the
  // operands (a blank line between them survives), the right operand goes on the next line,
  // indented once for the rest of this expression, without a blank after the operator.
  int xline = pos_.line;  // line of the left operand's end, before the operator
  int yline = LineFor(x->y->pos);
  SetPos(x->op_pos);
  PrintToken(x->op);
  if (xline != yline && xline > 0 && yline > 0) {
    if (Linebreak(yline, 1, ws, true) > 0) {
      ws = kIgnore;
      print_blank = false;
    }
  }
  if (print_blank) Ws(kBlank);
  Expr1(x->y, prec + 1, depth + 1);
  if (ws == kIgnore) Ws(kUnindent);
}

// A selector that the source puts on the line after its period moves there indented once. For
// a method call the caller keeps that indentation until after the arguments, so every line of a
// chain broken this way is indented one level. Returns whether it indented. Shown by the
// "method chains broken before a selector are indented" row.
bool Printer::SelectorExprLayout(const SelectorExpr* x, int depth, bool is_method) {
  Expr1(x->x, kHighestPrec, depth);
  PrintToken(Tok::kPeriod);
  if (int line = LineFor(x->sel->pos); pos_.IsValid() && pos_.line < line) {
    Ws(kIndent);
    Ws(kNewline);
    SetPos(x->sel->pos);
    PrintIdent(x->sel->name);
    if (!is_method) Ws(kUnindent);
    return true;
  }
  SetPos(x->sel->pos);
  PrintIdent(x->sel->name);
  return false;
}

bool Printer::PossibleSelectorExpr(const Node* x, int prec1, int depth) {
  if (auto* s = As<SelectorExpr>(x)) return SelectorExprLayout(s, depth, true);
  Expr1(x, prec1, depth);
  return false;
}

void Printer::Expr1(const Node* expr, int prec1, int depth) {
  if (too_big_) return;
  SetPos(expr->pos);
  switch (expr->kind) {
    case NodeKind::kBadExpr:
      PrintText("BadExpr");
      break;
    case NodeKind::kIdent:
      PrintIdent(static_cast<const struct Ident*>(expr)->name);
      break;
    case NodeKind::kBinaryExpr: {
      auto* x = static_cast<const BinaryExpr*>(expr);
      if (depth < 1) depth = 1;
      BinaryExprLayout(x, prec1, Cutoff(x, depth), depth);
      break;
    }
    case NodeKind::kKeyValueExpr: {
      // Outside an aligned list (see ExprList) a pair is written key: value.
      auto* x = static_cast<const KeyValueExpr*>(expr);
      Expr(x->key);
      SetPos(x->colon);
      PrintToken(Tok::kColon);
      Ws(kBlank);
      Expr(x->value);
      break;
    }
    case NodeKind::kStarExpr: {
      auto* x = static_cast<const StarExpr*>(expr);
      if (kUnaryPrec < prec1) {
        PrintToken(Tok::kLParen);
        PrintToken(Tok::kMul);
        Expr(x->x);
        PrintToken(Tok::kRParen);
      } else {
        PrintToken(Tok::kMul);
        Expr(x->x);
      }
      break;
    }
    case NodeKind::kUnaryExpr: {
      auto* x = static_cast<const UnaryExpr*>(expr);
      if (kUnaryPrec < prec1) {
        PrintToken(Tok::kLParen);
        Expr(x);
        PrintToken(Tok::kRParen);
      } else {
        PrintToken(x->op);
        if (x->op == Tok::kRange) Ws(kBlank);
        Expr1(x->x, kUnaryPrec, depth);
      }
      break;
    }
    case NodeKind::kBasicLit: {
      auto* x = static_cast<const BasicLit*>(expr);
      std::string storage;
      PrintLit(x->lit_kind, NormalizedNumber(x->lit_kind, x->value, &storage));
      break;
    }
    case NodeKind::kFuncLit: {
      auto* x = static_cast<const FuncLit*>(expr);
      SetPos(x->type->pos);
      PrintToken(Tok::kFunc);
      int start_col = out_.column - kFuncKeywordSize;  // the header is measured from "func"
      Signature(x->type);
      FuncBody(DistanceFrom(x->type->pos, start_col), kBlank, x->body);
      break;
    }
    case NodeKind::kParenExpr: {
      auto* x = static_cast<const ParenExpr*>(expr);
      if (x->x->kind == NodeKind::kParenExpr) {
        Expr0(x->x, depth);  // ((x)) prints as (x)
      } else {
        PrintToken(Tok::kLParen);
        Expr0(x->x, ReduceDepth(depth));
        SetPos(x->rparen);
        PrintToken(Tok::kRParen);
      }
      break;
    }
    case NodeKind::kSelectorExpr:
      SelectorExprLayout(static_cast<const SelectorExpr*>(expr), depth, false);
      break;
    case NodeKind::kTypeAssertExpr: {
      auto* x = static_cast<const TypeAssertExpr*>(expr);
      Expr1(x->x, kHighestPrec, depth);
      PrintToken(Tok::kPeriod);
      SetPos(x->lparen);
      PrintToken(Tok::kLParen);
      if (x->type != nullptr) {
        Expr(x->type);
      } else {
        PrintToken(Tok::kType);
      }
      SetPos(x->rparen);
      PrintToken(Tok::kRParen);
      break;
    }
    case NodeKind::kIndexExpr: {
      // Indices are one level deeper, hence compact: s[i+1].
      auto* x = static_cast<const IndexExpr*>(expr);
      Expr1(x->x, kHighestPrec, 1);
      SetPos(x->lbrack);
      PrintToken(Tok::kLBrack);
      if (x->indices.size() == 1) {
        Expr0(x->indices[0], depth + 1);
      } else {
        ExprList(x->lbrack, x->indices, depth + 1, kCommaTerm, x->rbrack);
      }
      SetPos(x->rbrack);
      PrintToken(Tok::kRBrack);
      break;
    }
    case NodeKind::kSliceExpr: {
      auto* x = static_cast<const SliceExpr*>(expr);
      Expr1(x->x, kHighestPrec, 1);
      SetPos(x->lbrack);
      PrintToken(Tok::kLBrack);
      const Node* indices[3] = {x->low, x->high, x->max};
      int count = x->max != nullptr ? 3 : 2;
      // At depth 1, a slice with two or more indices of which one is a binary expression gets
      // blanks around its colons, so the colons bind less than the operators: s[i+1 : j]. Shown
      // by the "slice expressions with binaries get blanks around colons" row.
      bool needs_blanks = false;
      if (depth <= 1) {
        int index_count = 0;
        bool has_binaries = false;
        for (int i = 0; i < count; ++i) {
          if (indices[i] != nullptr) {
            ++index_count;
            if (indices[i]->kind == NodeKind::kBinaryExpr) has_binaries = true;
          }
        }
        needs_blanks = index_count > 1 && has_binaries;
      }
      for (int i = 0; i < count; ++i) {
        if (i > 0) {
          if (indices[i - 1] != nullptr && needs_blanks) Ws(kBlank);
          PrintToken(Tok::kColon);
          if (indices[i] != nullptr && needs_blanks) Ws(kBlank);
        }
        if (indices[i] != nullptr) Expr0(indices[i], depth + 1);
      }
      SetPos(x->rbrack);
      PrintToken(Tok::kRBrack);
      break;
    }
    case NodeKind::kCallExpr: {
      auto* x = static_cast<const CallExpr*>(expr);
      // Several arguments are printed compactly, so that each reads as one unit: f(a*b, c+d);
      // a single argument keeps the caller's depth.
      if (x->args.size() > 1) ++depth;
      bool was_indented;
      if (x->fun->kind == NodeKind::kFuncType) {
        PrintToken(Tok::kLParen);
        was_indented = PossibleSelectorExpr(x->fun, kHighestPrec, depth);
        PrintToken(Tok::kRParen);
      } else {
        was_indented = PossibleSelectorExpr(x->fun, kHighestPrec, depth);
      }
      SetPos(x->lparen);
      PrintToken(Tok::kLParen);
      if (x->ellipsis >= 0) {
        // f(xs...): the list ends at the ellipsis, which takes the trailing comma when the
        // closing parenthesis is on a later line.
        ExprList(x->lparen, x->args, depth, 0, x->ellipsis);
        SetPos(x->ellipsis);
        PrintToken(Tok::kEllipsis);
        if (x->rparen >= 0 && LineFor(x->ellipsis) < LineFor(x->rparen)) {
          PrintToken(Tok::kComma);
          Ws(kFormfeed);
        }
      } else {
        ExprList(x->lparen, x->args, depth, kCommaTerm, x->rparen);
      }
      SetPos(x->rparen);
      PrintToken(Tok::kRParen);
      if (was_indented) Ws(kUnindent);  // see SelectorExprLayout
      break;
    }
    case NodeKind::kCompositeLit: {
      auto* x = static_cast<const CompositeLit*>(expr);
      if (x->type != nullptr) Expr1(x->type, kHighestPrec, depth);
      ++level_;
      SetPos(x->lbrace);
      PrintToken(Tok::kLBrace);
      // Elements start again at depth 1: each is an expression of its own.
      ExprList(x->lbrace, x->elts, 1, kCommaTerm, x->rbrace);
      // A /*-comment just before the closing brace gets no line break after it, nor a blank
      // when the literal has elements: {a, b /* c */}.
      int mode = kNoExtraLinebreak;
      if (!x->elts.empty()) mode |= kNoExtraBlank;
      // The indent/unindent pair lets a comment before the closing brace be indented.
      Ws(kIndent);
      Ws(kUnindent);
      ToggleMode(mode);
      SetPos(x->rbrace);
      PrintToken(Tok::kRBrace);
      ToggleMode(mode);
      --level_;
      break;
    }
    case NodeKind::kEllipsis: {
      auto* x = static_cast<const Ellipsis*>(expr);
      PrintToken(Tok::kEllipsis);
      if (x->elt != nullptr) Expr(x->elt);
      break;
    }
    case NodeKind::kArrayType: {
      auto* x = static_cast<const ArrayType*>(expr);
      PrintToken(Tok::kLBrack);
      if (x->len != nullptr) Expr(x->len);
      PrintToken(Tok::kRBrack);
      Expr(x->elt);
      break;
    }
    case NodeKind::kStructType:
      PrintToken(Tok::kStruct);
      FieldListLayout(static_cast<const StructType*>(expr)->fields, true);
      break;
    case NodeKind::kFuncType:
      PrintToken(Tok::kFunc);
      Signature(static_cast<const FuncType*>(expr));
      break;
    case NodeKind::kInterfaceType:
      PrintToken(Tok::kInterface);
      FieldListLayout(static_cast<const InterfaceType*>(expr)->methods, false);
      break;
    case NodeKind::kMapType: {
      auto* x = static_cast<const MapType*>(expr);
      PrintToken(Tok::kMap);
      PrintToken(Tok::kLBrack);
      Expr(x->key);
      PrintToken(Tok::kRBrack);
      Expr(x->value);
      break;
    }
    case NodeKind::kChanType: {
      // chan T, <-chan T, chan<- T.
      auto* x = static_cast<const ChanType*>(expr);
      if (x->dir == (kChanSend | kChanRecv)) {
        PrintToken(Tok::kChan);
      } else if (x->dir == kChanRecv) {
        PrintToken(Tok::kArrow);
        PrintToken(Tok::kChan);
      } else {
        PrintToken(Tok::kChan);
        SetPos(x->arrow);
        PrintToken(Tok::kArrow);
      }
      Ws(kBlank);
      Expr(x->value);
      break;
    }
    default:
      break;
  }
}

// One statement per line, keeping at most one blank line from the source between statements.
// The first statement, a statement after one that spanned several lines, and every statement of
// an unindented list (the clauses of a switch or select) start a new alignment section. Shown by
// the "blank lines collapse and vanish at block edges" row.
void Printer::StmtList(const std::vector<Node*>& list, int nindent, bool next_is_rbrace) {
  if (nindent > 0) Ws(kIndent);
  int line = 0;
  int i = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    const Node* s = list[k];
    if (s->kind == NodeKind::kEmptyStmt) continue;
    if (!output_.empty()) {
      Linebreak(LineFor(s->pos), 1, kIgnore, i == 0 || nindent == 0 || out_.line - line > 0);
    }
    line_ptr_ = &line;
    Stmt(s, next_is_rbrace && k == list.size() - 1);
    // A labeled statement prints its label on a line of its own.
    for (const Node* t = s; t->kind == NodeKind::kLabeledStmt;
         t = static_cast<const LabeledStmt*>(t)->stmt) {
      ++line;
    }
    ++i;
  }
  line_ptr_ = nullptr;  // `line` ends here, and a statement may have printed nothing
  if (nindent > 0) Ws(kUnindent);
}

// A block always spans at least two lines: "}" goes on a line of its own, after at most one
// blank line, as in the source.
void Printer::Block(const BlockStmt* b, int nindent) {
  SetPos(b->pos);
  PrintToken(Tok::kLBrace);
  StmtList(b->list, nindent, true);
  Linebreak(LineFor(b->rbrace), 1, kIgnore, true);
  SetPos(b->rbrace);
  PrintToken(Tok::kRBrace);
}

// The header of if, switch and for: semicolons only when there is an init or post statement,
// and redundant parentheses around the condition dropped (see StripParens).
void Printer::ControlClause(bool is_for, const Node* init, const Node* expr, const Node* post) {
  Ws(kBlank);
  bool needs_blank = false;
  if (init == nullptr && post == nullptr) {
    if (expr != nullptr) {
      Expr(StripParens(expr));
      needs_blank = true;
    }
  } else {
    if (init != nullptr) Stmt(init, false);
    PrintToken(Tok::kSemicolon);
    Ws(kBlank);
    if (expr != nullptr) {
      Expr(StripParens(expr));
      needs_blank = true;
    }
    if (is_for) {
      PrintToken(Tok::kSemicolon);
      Ws(kBlank);
      needs_blank = false;
      if (post != nullptr) {
        Stmt(post, false);
        needs_blank = true;
      }
    }
  }
  if (needs_blank) Ws(kBlank);
}

// Reports whether a multi-line result list reads better indented as a whole, from its first
// entry on, rather than from its first line break: when some entry starts on a later line than
// the one before it ends, or when more than one entry spans several lines.
bool Printer::IndentList(const std::vector<Node*>& list) {
  if (list.size() < 2) return false;
  int b = LineFor(list.front()->pos);
  int e = LineFor(list.back()->end);
  if (!(0 < b && b < e)) return false;
  int n = 0;
  int line = b;
  for (const Node* x : list) {
    int xb = LineFor(x->pos);
    int xe = LineFor(x->end);
    if (line < xb) return true;
    if (xb < xe) ++n;
    line = xe;
  }
  return n > 1;
}

void Printer::Stmt(const Node* stmt, bool next_is_rbrace) {
  if (too_big_) return;
  SetPos(stmt->pos);
  switch (stmt->kind) {
    case NodeKind::kBadStmt:
      PrintText("BadStmt");
      break;
    case NodeKind::kDeclStmt:
      Decl(static_cast<const DeclStmt*>(stmt)->decl);
      break;
    case NodeKind::kEmptyStmt:
      break;
    case NodeKind::kLabeledStmt: {
      // Labels are outdented by one level and the labeled statement goes on the next line.
      // Shown by the "labels are outdented" row.
      auto* s = static_cast<const LabeledStmt*>(stmt);
      Ws(kUnindent);
      Expr(s->label);
      SetPos(s->colon);
      PrintToken(Tok::kColon);
      Ws(kIndent);
      if (auto* e = As<EmptyStmt>(s->stmt)) {
        if (!next_is_rbrace) {
          Ws(kNewline);
          SetPos(e->pos);
          PrintToken(Tok::kSemicolon);
          break;
        }
      } else {
        Linebreak(LineFor(s->stmt->pos), 1, kIgnore, true);
      }
      Stmt(s->stmt, next_is_rbrace);
      break;
    }
    case NodeKind::kExprStmt:
      Expr0(static_cast<const ExprStmt*>(stmt)->x, 1);
      break;
    case NodeKind::kSendStmt: {
      auto* s = static_cast<const SendStmt*>(stmt);
      Expr0(s->chan, 1);
      Ws(kBlank);
      SetPos(s->arrow);
      PrintToken(Tok::kArrow);
      Ws(kBlank);
      Expr0(s->value, 1);
      break;
    }
    case NodeKind::kIncDecStmt: {
      // The operand of ++ and -- is printed compactly, at depth 2: a[i+1]++.
      auto* s = static_cast<const IncDecStmt*>(stmt);
      Expr0(s->x, 2);
      SetPos(s->tok_pos);
      PrintToken(s->tok);
      break;
    }
    case NodeKind::kAssignStmt: {
      auto* s = static_cast<const AssignStmt*>(stmt);
      // A parallel assignment is compact on both sides, like the arguments of a call:
      // a, b = x+1, y*2.
      int depth = 1;
      if (s->lhs.size() > 1 && s->rhs.size() > 1) ++depth;
      ExprList(s->pos, s->lhs, depth, 0, s->tok_pos);
      Ws(kBlank);
      SetPos(s->tok_pos);
      PrintToken(s->tok);
      Ws(kBlank);
      ExprList(s->tok_pos, s->rhs, depth, 0, -1);
      break;
    }
    case NodeKind::kGoStmt:
      PrintToken(Tok::kGo);
      Ws(kBlank);
      Expr(static_cast<const GoStmt*>(stmt)->call);
      break;
    case NodeKind::kDeferStmt:
      PrintToken(Tok::kDefer);
      Ws(kBlank);
      Expr(static_cast<const DeferStmt*>(stmt)->call);
      break;
    case NodeKind::kReturnStmt: {
      auto* s = static_cast<const ReturnStmt*>(stmt);
      PrintToken(Tok::kReturn);
      if (!s->results.empty()) {
        Ws(kBlank);
        if (IndentList(s->results)) {
          Ws(kIndent);
          ExprList(-1, s->results, 1, kNoIndent, -1);
          Ws(kUnindent);
        } else {
          ExprList(-1, s->results, 1, 0, -1);
        }
      }
      break;
    }
    case NodeKind::kBranchStmt: {
      auto* s = static_cast<const BranchStmt*>(stmt);
      PrintToken(s->tok);
      if (s->label != nullptr) {
        Ws(kBlank);
        Expr(s->label);
      }
      break;
    }
    case NodeKind::kBlockStmt:
      Block(static_cast<const BlockStmt*>(stmt), 1);
      break;
    case NodeKind::kIfStmt: {
      auto* s = static_cast<const IfStmt*>(stmt);
      PrintToken(Tok::kIf);
      ControlClause(false, s->init, s->cond, nullptr);
      Block(s->body, 1);
      if (s->else_ != nullptr) {
        Ws(kBlank);
        PrintToken(Tok::kElse);
        Ws(kBlank);
        if (s->else_->kind == NodeKind::kBlockStmt || s->else_->kind == NodeKind::kIfStmt) {
          Stmt(s->else_, next_is_rbrace);
        } else {
          // Only a tree built by hand has anything else after else: wrap it in a block.
          PrintToken(Tok::kLBrace);
          Ws(kIndent);
          Ws(kFormfeed);
          Stmt(s->else_, true);
          Ws(kUnindent);
          Ws(kFormfeed);
          PrintToken(Tok::kRBrace);
        }
      }
      break;
    }
    case NodeKind::kCaseClause: {
      auto* s = static_cast<const CaseClause*>(stmt);
      if (!s->is_default) {
        PrintToken(Tok::kCase);
        Ws(kBlank);
        ExprList(s->pos, s->list, 1, 0, s->colon);
      } else {
        PrintToken(Tok::kDefault);
      }
      SetPos(s->colon);
      PrintToken(Tok::kColon);
      StmtList(s->body, 1, next_is_rbrace);
      break;
    }
    case NodeKind::kSwitchStmt: {
      auto* s = static_cast<const SwitchStmt*>(stmt);
      PrintToken(Tok::kSwitch);
      ControlClause(false, s->init, s->tag, nullptr);
      Block(s->body, 0);
      break;
    }
    case NodeKind::kTypeSwitchStmt: {
      auto* s = static_cast<const TypeSwitchStmt*>(stmt);
      PrintToken(Tok::kSwitch);
      if (s->init != nullptr) {
        Ws(kBlank);
        Stmt(s->init, false);
        PrintToken(Tok::kSemicolon);
      }
      Ws(kBlank);
      Stmt(s->assign, false);
      Ws(kBlank);
      Block(s->body, 0);
      break;
    }
    case NodeKind::kCommClause: {
      auto* s = static_cast<const CommClause*>(stmt);
      if (s->comm != nullptr) {
        PrintToken(Tok::kCase);
        Ws(kBlank);
        Stmt(s->comm, false);
      } else {
        PrintToken(Tok::kDefault);
      }
      SetPos(s->colon);
      PrintToken(Tok::kColon);
      StmtList(s->body, 1, next_is_rbrace);
      break;
    }
    case NodeKind::kSelectStmt: {
      auto* s = static_cast<const SelectStmt*>(stmt);
      PrintToken(Tok::kSelect);
      Ws(kBlank);
      const BlockStmt* body = s->body;
      // An empty select without comments prints as select {}.
      if (body->list.empty() && !CommentBefore(PosFor(body->rbrace))) {
        SetPos(body->pos);
        PrintToken(Tok::kLBrace);
        SetPos(body->rbrace);
        PrintToken(Tok::kRBrace);
      } else {
        Block(body, 0);
      }
      break;
    }
    case NodeKind::kForStmt: {
      auto* s = static_cast<const ForStmt*>(stmt);
      PrintToken(Tok::kFor);
      ControlClause(true, s->init, s->cond, s->post);
      Block(s->body, 1);
      break;
    }
    case NodeKind::kRangeStmt: {
      auto* s = static_cast<const RangeStmt*>(stmt);
      PrintToken(Tok::kFor);
      Ws(kBlank);
      if (s->key != nullptr) {
        Expr(s->key);
        if (s->value != nullptr) {
          SetPos(s->value->pos);
          PrintToken(Tok::kComma);
          Ws(kBlank);
          Expr(s->value);
        }
        Ws(kBlank);
        SetPos(s->tok_pos);
        PrintToken(s->tok);
        Ws(kBlank);
      }
      PrintToken(Tok::kRange);
      Ws(kBlank);
      Expr(StripParens(s->x));
      Ws(kBlank);
      Block(s->body, 1);
      break;
    }
    default:
      break;
  }
}

// An entry of a const or var block of several entries, as cells that align down the block
// (see kConstVarCommentTabs). Shown by the "const and var blocks align names, types, values and
// comments" row.
void Printer::ValueSpecLayout(const ValueSpec* s, bool keep_type) {
  SetComment(s->doc);
  IdentList(s->names, false);
  int extra_tabs = kConstVarCommentTabs;
  if (s->type != nullptr || keep_type) {
    Ws(kVtab);
    --extra_tabs;
  }
  if (s->type != nullptr) Expr(s->type);
  if (!s->values.empty()) {
    Ws(kVtab);
    PrintToken(Tok::kAssign);
    Ws(kBlank);
    ExprList(-1, s->values, 1, 0, -1);
    --extra_tabs;
  }
  if (s->comment != nullptr) {
    for (; extra_tabs > 0; --extra_tabs) Ws(kVtab);
    SetComment(s->comment);
  }
}

void Printer::Spec(const Node* spec, int n, bool do_indent) {
  switch (spec->kind) {
    case NodeKind::kImportSpec: {
      auto* s = static_cast<const ImportSpec*>(spec);
      SetComment(s->doc);
      if (s->name != nullptr) {
        Expr(s->name);
        Ws(kBlank);
      }
      SetPos(s->path->pos);
      std::string path = SanitizeImportPath(s->path->value);
      PrintLit(Tok::kString, path);
      SetComment(s->comment);
      break;
    }
    case NodeKind::kValueSpec: {
      auto* s = static_cast<const ValueSpec*>(spec);
      SetComment(s->doc);
      IdentList(s->names, do_indent);
      if (s->type != nullptr) {
        Ws(kBlank);
        Expr(s->type);
      }
      if (!s->values.empty()) {
        Ws(kBlank);
        PrintToken(Tok::kAssign);
        Ws(kBlank);
        ExprList(-1, s->values, 1, 0, -1);
      }
      SetComment(s->comment);
      break;
    }
    case NodeKind::kTypeSpec: {
      auto* s = static_cast<const TypeSpec*>(spec);
      SetComment(s->doc);
      Expr(s->name);
      if (s->type_params != nullptr) Parameters(s->type_params, kTypeTParam);
      // In a type block of several entries the types align in a column.
      Ws(n == 1 ? kBlank : kVtab);
      if (s->assign >= 0) {
        PrintToken(Tok::kAssign);
        Ws(kBlank);
      }
      Expr(s->type);
      SetComment(s->comment);
      break;
    }
    default:
      break;
  }
}

void Printer::GenDeclLayout(const GenDecl* d) {
  SetComment(d->doc);
  SetPos(d->pos);
  PrintToken(d->tok);
  Ws(kBlank);
  if (d->lparen >= 0 || d->specs.size() > 1) {
    SetPos(d->lparen);
    PrintToken(Tok::kLParen);
    if (size_t n = d->specs.size(); n > 0) {
      Ws(kIndent);
      Ws(kFormfeed);
      if (n > 1 && (d->tok == Tok::kConst || d->tok == Tok::kVar)) {
        // The type column is kept for a run of consecutive entries with values when one of them
        // has a type; otherwise the run's values move into the type column. Only whole runs
        // move, so that their values still align.
        std::vector<bool> keep_type(n, false);
        int i0 = -1;
        bool keep = false;
        auto populate = [&](size_t i, size_t j) {
          if (keep) {
            for (; i < j; ++i) keep_type[i] = true;
          }
        };
        for (size_t i = 0; i < n; ++i) {
          auto* t = static_cast<const ValueSpec*>(d->specs[i]);
          if (!t->values.empty()) {
            if (i0 < 0) {
              i0 = static_cast<int>(i);
              keep = false;
            }
          } else if (i0 >= 0) {
            populate(i0, i);
            i0 = -1;
          }
          if (t->type != nullptr) keep = true;
        }
        if (i0 >= 0) populate(i0, n);
        int line = 0;
        for (size_t i = 0; i < n; ++i) {
          const Node* s = d->specs[i];
          // An entry after one that spanned several lines starts a new alignment section.
          if (i > 0) Linebreak(LineFor(s->pos), 1, kIgnore, out_.line - line > 0);
          line_ptr_ = &line;
          ValueSpecLayout(static_cast<const ValueSpec*>(s), keep_type[i]);
        }
        line_ptr_ = nullptr;
      } else {
        int line = 0;
        for (size_t i = 0; i < n; ++i) {
          const Node* s = d->specs[i];
          if (i > 0) Linebreak(LineFor(s->pos), 1, kIgnore, out_.line - line > 0);
          line_ptr_ = &line;
          Spec(s, static_cast<int>(n), false);
        }
        line_ptr_ = nullptr;
      }
      Ws(kUnindent);
      Ws(kFormfeed);
    }
    SetPos(d->rparen);
    PrintToken(Tok::kRParen);
  } else if (!d->specs.empty()) {
    // A lone declaration without parentheses: nothing to align with.
    Spec(d->specs[0], 1, true);
  }
}

// The width of a block printed on one line ("; " between statements, comments included), or
// more than `max_size` when it must not be: it spans lines in the source, or has more than
// kMaxOneLineStmts statements.
int Printer::BodySize(const BlockStmt* b, int max_size) {
  int pos1 = b->pos;
  int pos2 = b->rbrace;
  if (pos1 >= 0 && pos2 >= 0 && LineFor(pos1) != LineFor(pos2)) return max_size + 1;
  if (b->list.size() > kMaxOneLineStmts) return max_size + 1;
  int body_size = CommentSizeBefore(PosFor(pos2));
  for (size_t i = 0; i < b->list.size(); ++i) {
    if (body_size > max_size) break;
    if (i > 0) body_size += kSeparatorSize;
    body_size += NodeSize(b->list[i], max_size);
  }
  return body_size;
}

// Prints a function body after a header `header_size` wide. A short, simple body stays on the
// header's line, separated by `sep`: func() { return x }. Shown by the "short function bodies
// stay on one line" row.
void Printer::FuncBody(int header_size, WhiteSpace sep, const BlockStmt* b) {
  if (b == nullptr) return;
  int saved_level = level_;
  level_ = 0;
  if (header_size + BodySize(b, kMaxOneLineFuncSize) <= kMaxOneLineFuncSize) {
    // Short body on one line: func() { return x }
    Ws(sep);
    SetPos(b->pos);
    PrintToken(Tok::kLBrace);
    if (!b->list.empty()) {
      Ws(kBlank);
      for (size_t i = 0; i < b->list.size(); ++i) {
        if (i > 0) {
          PrintToken(Tok::kSemicolon);
          Ws(kBlank);
        }
        Stmt(b->list[i], i == b->list.size() - 1);
      }
      Ws(kBlank);
    }
    ToggleMode(kNoExtraLinebreak);
    SetPos(b->rbrace);
    PrintToken(Tok::kRBrace);
    ToggleMode(kNoExtraLinebreak);
    level_ = saved_level;
    return;
  }
  if (sep != kIgnore) Ws(kBlank);
  Block(b, 1);
  level_ = saved_level;
}

// The width of a header from `start_out_col` to the current column, or kInfinity when the header
// spans lines: its body then cannot go on one line.
int Printer::DistanceFrom(int start_pos, int start_out_col) {
  if (start_pos >= 0 && pos_.IsValid() && LineFor(start_pos) == pos_.line) {
    return out_.column - start_out_col;
  }
  return kInfinity;
}

void Printer::FuncDeclLayout(const FuncDecl* d) {
  SetComment(d->doc);
  SetPos(d->pos);
  PrintToken(Tok::kFunc);
  Ws(kBlank);
  // Measured from "func " although the blank is still pending, so the header counts one
  // column more than is written; gofmt measures the same way, and the one-line limit with it.
  int start_col = out_.column - (kFuncKeywordSize + 1);
  if (d->recv != nullptr) {
    Parameters(d->recv, kFuncParam);
    Ws(kBlank);
  }
  Expr(d->name);
  Signature(d->type);
  // A cell break before a one-line body lines up the bodies of consecutive one-line functions.
  FuncBody(DistanceFrom(d->pos, start_col), kVtab, d->body);
}

void Printer::Decl(const Node* d) {
  if (auto* g = As<GenDecl>(d)) {
    GenDeclLayout(g);
  } else if (auto* f = As<FuncDecl>(d)) {
    FuncDeclLayout(f);
  }
}

int Printer::NumLines(const Node* n) {
  if (n->pos >= 0 && n->end >= 0) return LineFor(n->end) - LineFor(n->pos) + 1;
  return kInfinity;
}

void Printer::DeclList(const std::vector<Node*>& list) {
  Tok tok = Tok::kIllegal;
  for (const Node* d : list) {
    Tok prev = tok;
    const CommentGroup* doc = nullptr;
    if (auto* g = As<GenDecl>(d)) {
      tok = g->tok;
      doc = g->doc;
    } else if (auto* f = As<FuncDecl>(d)) {
      tok = Tok::kFunc;
      doc = f->doc;
    }
    if (!output_.empty()) {
      // A blank line between declarations of different kinds and before a documented one. A
      // function spanning several lines starts a new alignment section, so that the one-line
      // functions before and after it are not aligned as one block.
      int min = (prev != tok || doc != nullptr) ? 2 : 1;
      Linebreak(LineFor(d->pos), min, kIgnore, tok == Tok::kFunc && NumLines(d) > 1);
    }
    Decl(d);
  }
}

void Printer::FileLayout() {
  SetComment(file_.doc);
  SetPos(file_.package);
  PrintToken(Tok::kPackage);
  Ws(kBlank);
  Expr(file_.name);
  DeclList(file_.decls);
  Ws(kNewline);
}

}  // namespace vantor::codegen::golang::format::internal
