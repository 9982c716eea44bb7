// Layout rules of each Go construct. Line breaks follow the source: a construct that spans
// lines in the source keeps breaking at the same places, normalised to gofmt's indentation,
// alignment and spacing.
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

bool IsTypeElem(const Node* x) {
  switch (x->kind) {
    case NodeKind::kArrayType:
    case NodeKind::kStructType:
    case NodeKind::kFuncType:
    case NodeKind::kInterfaceType:
    case NodeKind::kMapType:
    case NodeKind::kChanType:
      return true;
    case NodeKind::kUnaryExpr:
      return static_cast<const UnaryExpr*>(x)->op == Tok::kTilde;
    case NodeKind::kBinaryExpr: {
      auto* b = static_cast<const BinaryExpr*>(x);
      return IsTypeElem(b->x) || IsTypeElem(b->y);
    }
    case NodeKind::kParenExpr:
      return IsTypeElem(static_cast<const ParenExpr*>(x)->x);
    default:
      return false;
  }
}

// A lone type parameter whose constraint could be read as an array length expression needs a
// trailing comma: type T[P *C,] ...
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

void WalkBinary(const BinaryExpr* e, bool* has4, bool* has5, int* max_problem) {
  switch (Precedence(e->op)) {
    case 4:
      *has4 = true;
      break;
    case 5:
      *has5 = true;
      break;
  }
  if (auto* l = As<BinaryExpr>(e->x)) {
    if (Precedence(l->op) >= Precedence(e->op)) WalkBinary(l, has4, has5, max_problem);
  }
  if (auto* r = As<BinaryExpr>(e->y)) {
    if (Precedence(r->op) > Precedence(e->op)) WalkBinary(r, has4, has5, max_problem);
  } else if (e->y->kind == NodeKind::kStarExpr) {
    if (e->op == Tok::kQuo) *max_problem = 5;  // `*/`
  } else if (auto* u = As<UnaryExpr>(e->y)) {
    std::string pair = std::string(TokString(e->op)) + std::string(TokString(u->op));
    if (pair == "/*" || pair == "&&" || pair == "&^") {
      *max_problem = 5;
    } else if (pair == "++" || pair == "--") {
      if (*max_problem < 4) *max_problem = 4;
    }
  }
}

// The precedence from which binary operators are printed without surrounding blanks.
int Cutoff(const BinaryExpr* e, int depth) {
  bool has4 = false;
  bool has5 = false;
  int max_problem = 0;
  WalkBinary(e, &has4, &has5, &max_problem);
  if (max_problem > 0) return max_problem + 1;
  if (has4 && has5) return depth == 1 ? 5 : 4;
  return depth == 1 ? 6 : 4;
}

int DiffPrec(const Node* x, int prec) {
  auto* b = As<BinaryExpr>(x);
  if (b == nullptr || prec != Precedence(b->op)) return 1;
  return 0;
}

int ReduceDepth(int depth) { return depth > 1 ? depth - 1 : 1; }

// Number literal spellings gofmt normalises: lower-case prefixes and exponents.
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

void Printer::ExprList(int prev0, const std::vector<Node*>& list, int depth, int mode,
                       int next0) {
  if (list.empty()) return;
  Position prev = PosFor(prev0);
  Position next = PosFor(next0);
  int line = LineFor(list.front()->pos);
  int end_line = LineFor(list.back()->end);
  if (prev.IsValid() && prev.line == line && line == end_line) {
    // The whole list is on the line of the opening token: keep it on one line.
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
  // Multi-line list: break where the source broke; align key-value pairs in columns unless
  // neighbouring entries differ too much in size.
  WhiteSpace ws = (mode & kNoIndent) == 0 ? kIndent : kIgnore;
  int prev_break = -1;
  if (prev.IsValid() && prev.line < line && Linebreak(line, 0, ws, true) > 0) {
    ws = kIgnore;
    prev_break = 0;
  }
  int size = 0;
  double lnsum = 0;
  int count = 0;
  int prev_line = prev.line;
  for (size_t i = 0; i < list.size(); ++i) {
    const Node* x = list[i];
    line = LineFor(x->pos);
    bool use_ff = true;
    int prev_size = size;
    constexpr int kSizeInfinity = 1000000;
    size = NodeSize(x, kSizeInfinity);
    auto* pair = As<KeyValueExpr>(x);
    if (size <= kSizeInfinity && prev.IsValid() && next.IsValid()) {
      if (pair != nullptr) size = NodeSize(pair->key, kSizeInfinity);
    } else {
      size = 0;
    }
    if (prev_size > 0 && size > 0) {
      constexpr int kSmallSize = 40;
      if (count == 0 || (prev_size <= kSmallSize && size <= kSmallSize)) {
        use_ff = false;
      } else {
        constexpr double kRatio = 2.5;
        double geomean = std::exp(lnsum / count);
        double ratio = size / geomean;
        use_ff = kRatio * ratio <= 1 || kRatio <= ratio;
      }
    }
    bool needs_linebreak = 0 < prev_line && prev_line < line;
    if (i > 0) {
      if (!needs_linebreak) SetPos(x->pos);
      PrintToken(Tok::kComma);
      bool needs_blank = true;
      if (needs_linebreak) {
        int nbreaks = Linebreak(line, 0, ws, use_ff || prev_break + 1 < static_cast<int>(i));
        if (nbreaks > 0) {
          ws = kIgnore;
          prev_break = static_cast<int>(i);
          needs_blank = false;
        }
        if (nbreaks > 1) {
          lnsum = 0;
          count = 0;
        }
      }
      if (needs_blank) Ws(kBlank);
    }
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
  if ((mode & kCommaTerm) != 0 && next.IsValid() && pos_.line < next.line) {
    PrintToken(Tok::kComma);
    if (ws == kIgnore && (mode & kNoIndent) == 0) Ws(kUnindent);
    Ws(kFormfeed);
    return;
  }
  if (ws == kIgnore && (mode & kNoIndent) == 0) Ws(kUnindent);
}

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
    if (n == 1 && res->list[0]->names.empty()) {
      Expr(StripParensAlways(res->list[0]->type));
      return;
    }
    Parameters(res, kFuncParam);
  }
}

bool Printer::IsOneLineFieldList(const std::vector<Field*>& list) {
  if (list.size() != 1) return false;
  const Field* f = list[0];
  if (f->tag != nullptr || f->comment != nullptr) return false;
  constexpr int kMaxSize = 30;
  int names_size = 0;
  for (size_t i = 0; i < f->names.size(); ++i) {
    if (i > 0) names_size += 2;
    for (unsigned char c : f->names[i]->name) names_size += (c & 0xC0) != 0x80;
    if (names_size >= kMaxSize) break;
  }
  if (names_size > 0) names_size = 1;
  int type_size = NodeSize(f->type, kMaxSize);
  return names_size + type_size <= kMaxSize;
}

void Printer::FieldListLayout(const FieldList* fields, bool is_struct) {
  int lbrace = fields->opening;
  int rbrace = fields->closing;
  const std::vector<Field*>& list = fields->list;
  bool has_comments = CommentBefore(PosFor(rbrace));
  bool src_is_one_line = lbrace >= 0 && rbrace >= 0 && LineFor(lbrace) == LineFor(rbrace);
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
    WhiteSpace sep = list.size() == 1 ? kBlank : kVtab;
    int line = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const Field* f = list[i];
      if (i > 0) Linebreak(LineFor(f->pos), 1, kIgnore, out_.line - line > 0);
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
  } else {
    int line = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const Field* f = list[i];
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
  bool print_blank = prec < cutoff;
  WhiteSpace ws = kIndent;
  Expr1(x->x, prec, depth + DiffPrec(x->x, prec));
  if (print_blank) Ws(kBlank);
  int xline = pos_.line;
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
      int start_col = out_.column - 4;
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
      if (was_indented) Ws(kUnindent);
      break;
    }
    case NodeKind::kCompositeLit: {
      auto* x = static_cast<const CompositeLit*>(expr);
      if (x->type != nullptr) Expr1(x->type, kHighestPrec, depth);
      ++level_;
      SetPos(x->lbrace);
      PrintToken(Tok::kLBrace);
      ExprList(x->lbrace, x->elts, 1, kCommaTerm, x->rbrace);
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
  if (nindent > 0) Ws(kUnindent);
}

void Printer::Block(const BlockStmt* b, int nindent) {
  SetPos(b->pos);
  PrintToken(Tok::kLBrace);
  StmtList(b->list, nindent, true);
  Linebreak(LineFor(b->rbrace), 1, kIgnore, true);
  SetPos(b->rbrace);
  PrintToken(Tok::kRBrace);
}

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

// Reports whether a multi-line result list reads better with an extra indentation.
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
      // Labels are outdented by one level.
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
      auto* s = static_cast<const IncDecStmt*>(stmt);
      Expr0(s->x, 2);
      SetPos(s->tok_pos);
      PrintToken(s->tok);
      break;
    }
    case NodeKind::kAssignStmt: {
      auto* s = static_cast<const AssignStmt*>(stmt);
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

void Printer::ValueSpecLayout(const ValueSpec* s, bool keep_type) {
  SetComment(s->doc);
  IdentList(s->names, false);
  int extra_tabs = 3;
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
        // Within a run of specs with values, keep the type column when any spec has a type.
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
          if (i > 0) Linebreak(LineFor(s->pos), 1, kIgnore, out_.line - line > 0);
          line_ptr_ = &line;
          ValueSpecLayout(static_cast<const ValueSpec*>(s), keep_type[i]);
        }
      } else {
        int line = 0;
        for (size_t i = 0; i < n; ++i) {
          const Node* s = d->specs[i];
          if (i > 0) Linebreak(LineFor(s->pos), 1, kIgnore, out_.line - line > 0);
          line_ptr_ = &line;
          Spec(s, static_cast<int>(n), false);
        }
      }
      Ws(kUnindent);
      Ws(kFormfeed);
    }
    SetPos(d->rparen);
    PrintToken(Tok::kRParen);
  } else if (!d->specs.empty()) {
    Spec(d->specs[0], 1, true);
  }
}

int Printer::BodySize(const BlockStmt* b, int max_size) {
  int pos1 = b->pos;
  int pos2 = b->rbrace;
  if (pos1 >= 0 && pos2 >= 0 && LineFor(pos1) != LineFor(pos2)) return max_size + 1;
  if (b->list.size() > 5) return max_size + 1;
  int body_size = CommentSizeBefore(PosFor(pos2));
  for (size_t i = 0; i < b->list.size(); ++i) {
    if (body_size > max_size) break;
    if (i > 0) body_size += 2;
    body_size += NodeSize(b->list[i], max_size);
  }
  return body_size;
}

void Printer::FuncBody(int header_size, WhiteSpace sep, const BlockStmt* b) {
  if (b == nullptr) return;
  int saved_level = level_;
  level_ = 0;
  constexpr int kMaxSize = 100;
  if (header_size + BodySize(b, kMaxSize) <= kMaxSize) {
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
  int start_col = out_.column - 5;
  if (d->recv != nullptr) {
    Parameters(d->recv, kFuncParam);
    Ws(kBlank);
  }
  Expr(d->name);
  Signature(d->type);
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
