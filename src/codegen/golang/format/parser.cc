// Follows Go's go/parser; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/parser.h"

#include <algorithm>

namespace vantor::codegen::golang::format {
namespace {

// Thrown to abandon a parse at the first syntax error; the error is already recorded.
struct Abort {};

// Recursive-descent parser with one token of lookahead in tok_; Next advances and sorts the
// comments it passes into line and lead comments, and every error records a SyntaxError and throws
// Abort, so a parse stops at its first error. All nodes are made through file_, which owns them.
class Parser {
 public:
  // The scanner reports into the same error vector that Next0 checks after each token.
  Parser(File* file, std::vector<SyntaxError>* errors)
      : file_(file), errors_(errors), scanner_(file->source, errors) {}

  void ParseFile() {
    // Primes tok_ with the first real token; its lead comment becomes the file's doc and must be
    // read before Expect moves on and clears it.
    Next();
    file_->doc = lead_comment_;
    file_->package = Expect(Tok::kPackage);
    file_->name = ParseIdent();
    // The name is parsed first so the error points at the "_" itself.
    if (file_->name->name == "_") Error(file_->name->pos, "invalid package name _");
    ExpectSemi();
    while (tok_.tok == Tok::kImport) file_->decls.push_back(ParseGenDecl(Tok::kImport));
    while (tok_.tok != Tok::kEOF) file_->decls.push_back(ParseDecl());
    file_->owned_text = scanner_.TakeOwned();
  }

 private:
  // ---- tokens and comments ----
  int Line(int offset) const { return file_->lines->Line(offset); }

  // Aborts as soon as the scanner has recorded any error, so the parser never works on a token
  // scanned from bad input.
  void Next0() {
    tok_ = scanner_.Scan();
    if (!errors_->empty()) throw Abort{};
  }

  // Reads one comment group: comments that follow each other with at most `n` line breaks.
  CommentGroup* ConsumeCommentGroup(int n, int* endline) {
    // Every group made is appended to file_->comments in source order, whether or not it later
    // becomes a line or lead comment.
    CommentGroup* group = file_->NewCommentGroup();
    *endline = Line(tok_.pos);
    // A comment joins when it starts at most n lines after the previous one ends: n of 0 keeps the
    // group on one line, n of 1 lets it run over adjacent lines.
    while (tok_.tok == Tok::kComment && Line(tok_.pos) <= *endline + n) {
      Comment c{tok_.pos, tok_.lit, tok_.end};
      *endline = Line(c.End() - 1);
      group->list.push_back(c);
      Next0();
    }
    file_->comments.push_back(group);
    return group;
  }

  // For `x int // note` followed by a newline, the comment after int is on int's line and the next
  // token is on a later line, so it becomes line_comment_; later groups are read with n of 1, and
  // the last becomes lead_comment_ only if it ends on the line right above the next token. Both
  // are cleared first, so they always describe the token just reached.
  void Next() {
    lead_comment_ = nullptr;
    line_comment_ = nullptr;
    int prev = tok_.pos;
    Next0();
    if (tok_.tok != Tok::kComment) return;
    CommentGroup* group = nullptr;
    int endline = 0;
    // prev is negative only before the first token, so a file starting with a comment gets no line
    // comment.
    if (prev >= 0 && Line(tok_.pos) == Line(prev)) {
      group = ConsumeCommentGroup(0, &endline);
      if (Line(tok_.pos) != endline || tok_.tok == Tok::kEOF) line_comment_ = group;
    }
    endline = -1;
    while (tok_.tok == Tok::kComment) group = ConsumeCommentGroup(1, &endline);
    if (endline + 1 == Line(tok_.pos)) lead_comment_ = group;
  }

  // Records the error and unwinds the whole parse through Abort, which ParseFile catches.
  [[noreturn]] void Error(int offset, std::string message) {
    errors_->push_back({offset, std::move(message)});
    throw Abort{};
  }

  [[noreturn]] void ErrorExpected(std::string_view what) {
    std::string msg = "expected " + std::string(what);
    // A newline shows up as a semicolon token whose literal is "\n"; it is reported as newline
    // rather than ';'.
    if (tok_.tok == Tok::kSemicolon && tok_.lit == "\n") {
      msg += ", found newline";
    } else if (tok_.tok == Tok::kEOF) {
      msg += ", found 'EOF'";
    } else if (IsLiteral(tok_.tok)) {
      msg += ", found " + std::string(tok_.lit);
    } else {
      msg += ", found '" + std::string(TokString(tok_.tok)) + "'";
    }
    Error(tok_.pos, msg);
  }

  // Returns the position of the expected token, taken before Next moves past it.
  int Expect(Tok t) {
    int pos = tok_.pos;
    if (tok_.tok != t) ErrorExpected("'" + std::string(TokString(t)) + "'");
    Next();
    return pos;
  }

  // A closing token may follow a newline (the scanner then inserted a semicolon first).
  int ExpectClosing(Tok t, std::string_view context) {
    // For `f(a,\n b\n)` the scanner inserts a semicolon after b, so instead of a bare "expected
    // ')'" the message points at the missing comma.
    if (tok_.tok != t && tok_.tok == Tok::kSemicolon && tok_.lit == "\n") {
      Error(tok_.pos, "missing ',' before newline in " + std::string(context));
    }
    return Expect(t);
  }

  void ExpectSemi() {
    // A semicolon may be left out before ')' or '}', as in `struct{ x int }`; the closing token is
    // not consumed here.
    if (tok_.tok == Tok::kRParen || tok_.tok == Tok::kRBrace) return;
    if (tok_.tok == Tok::kSemicolon) {
      Next();
      return;
    }
    ErrorExpected("';'");
  }

  // Callers loop `if (!AtComma(...)) break; Next();`: a comma continues the list, the closing
  // token ends it, and anything else is an error.
  bool AtComma(std::string_view context, Tok follow) {
    if (tok_.tok == Tok::kComma) return true;
    if (tok_.tok != follow) {
      if (tok_.tok == Tok::kSemicolon && tok_.lit == "\n") {
        Error(tok_.pos, "missing ',' before newline in " + std::string(context));
      }
      Error(tok_.pos, "missing ',' in " + std::string(context));
    }
    return false;
  }

  template <typename T>
  T* New(int pos, int end) {
    // Positions are byte offsets into the source; end is one past the node's last byte, as
    // NewIdent shows with pos plus the name's length.
    T* n = file_->New<T>();
    n->pos = pos;
    n->end = end;
    return n;
  }

  // ---- identifiers ----
  Ident* NewIdent(int pos, std::string_view name) {
    Ident* id = New<Ident>(pos, pos + static_cast<int>(name.size()));
    id->name = name;
    return id;
  }

  // Reads one identifier and advances; any other token is a syntax error raised through Expect.
  Ident* ParseIdent() {
    int pos = tok_.pos;
    std::string_view name = "_";
    if (tok_.tok == Tok::kIdent) {
      name = tok_.lit;
      Next();
    } else {
      Expect(Tok::kIdent);
    }
    return NewIdent(pos, name);
  }

  std::vector<Ident*> ParseIdentList() {
    std::vector<Ident*> list{ParseIdent()};
    while (tok_.tok == Tok::kComma) {
      Next();
      list.push_back(ParseIdent());
    }
    return list;
  }

  // ---- expression lists ----
  std::vector<Node*> ParseExprList() {
    std::vector<Node*> list{ParseExpr()};
    while (tok_.tok == Tok::kComma) {
      Next();
      list.push_back(ParseExpr());
    }
    return list;
  }

  // ---- types ----
  Node* ParseType() {
    // When no type starts at tok_, the error names the token found instead.
    Node* t = TryIdentOrType();
    if (t == nullptr) ErrorExpected("type");
    return t;
  }

  // Handles `T`, `pkg.T` and an instantiated `pkg.T[int]`.
  Node* ParseQualifiedIdent(Ident* ident) {
    Node* t = ParseTypeName(ident);
    if (tok_.tok == Tok::kLBrack) t = ParseTypeInstance(t);
    return t;
  }

  Node* ParseTypeName(Ident* ident) {
    if (ident == nullptr) ident = ParseIdent();
    if (tok_.tok == Tok::kPeriod) {
      Next();
      Ident* sel = ParseIdent();
      auto* s = New<SelectorExpr>(ident->pos, sel->end);
      s->x = ident;
      s->sel = sel;
      return s;
    }
    return ident;
  }

  Node* ParseTypeInstance(Node* type) {
    int lbrack = Expect(Tok::kLBrack);
    std::vector<Node*> list;
    // expr_lev_ counts open brackets and parentheses; raising it means a '{' after a name inside
    // the brackets is read as a composite literal even within a control clause header.
    ++expr_lev_;
    while (tok_.tok != Tok::kRBrack && tok_.tok != Tok::kEOF) {
      list.push_back(ParseType());
      if (!AtComma("type argument list", Tok::kRBrack)) break;
      Next();
    }
    --expr_lev_;
    int rbrack = ExpectClosing(Tok::kRBrack, "type argument list");
    // `T[]` has no type arguments and is rejected after the brackets are read.
    if (list.empty()) Error(rbrack, "expected type argument list");
    return NewIndex(type, lbrack, std::move(list), rbrack);
  }

  IndexExpr* NewIndex(Node* x, int lbrack, std::vector<Node*> indices, int rbrack) {
    // An index or instance spans from x to just past ']'.
    auto* ix = New<IndexExpr>(x->pos, rbrack + 1);
    ix->x = x;
    ix->lbrack = lbrack;
    ix->indices = std::move(indices);
    ix->rbrack = rbrack;
    return ix;
  }

  // len is non-null when the caller already read it, as ParseTypeSpec does for `type A [N]int`;
  // otherwise `[...]` gives an Ellipsis node three bytes long and `[]` leaves len null, which
  // marks a slice.
  Node* ParseArrayType(int lbrack, Node* len) {
    if (len == nullptr) {
      ++expr_lev_;
      if (tok_.tok == Tok::kEllipsis) {
        auto* e = New<Ellipsis>(tok_.pos, tok_.pos + 3);
        len = e;
        Next();
      } else if (tok_.tok != Tok::kRBrack) {
        len = ParseRhs();
      }
      --expr_lev_;
    }
    // `[a, b]T` is not an array length.
    if (tok_.tok == Tok::kComma) Error(tok_.pos, "unexpected comma; expecting ]");
    Expect(Tok::kRBrack);
    Node* elt = ParseType();
    auto* a = New<ArrayType>(lbrack, elt->end);
    a->len = len;
    a->elt = elt;
    return a;
  }

  // After `name [`: an array or slice field type, or an instantiated generic type.
  std::pair<Ident*, Node*> ParseArrayFieldOrTypeInstance(Ident* x) {
    int lbrack = Expect(Tok::kLBrack);
    int trailing_comma = -1;
    std::vector<Node*> args;
    if (tok_.tok != Tok::kRBrack) {
      ++expr_lev_;
      args.push_back(ParseRhs());
      while (tok_.tok == Tok::kComma) {
        int comma = tok_.pos;
        Next();
        if (tok_.tok == Tok::kRBrack) {
          // A comma directly before ']' ends the list and is remembered so the array reading can
          // reject it.
          trailing_comma = comma;
          break;
        }
        args.push_back(ParseRhs());
      }
      --expr_lev_;
    }
    int rbrack = Expect(Tok::kRBrack);
    if (args.empty()) {
      Node* elt = ParseType();
      auto* a = New<ArrayType>(lbrack, elt->end);
      a->elt = elt;
      return {x, a};
    }
    if (args.size() == 1) {
      if (Node* elt = TryIdentOrType()) {
        // `buf [4,]byte` is not an array type, though `List[int,]` is allowed as an instance.
        if (trailing_comma >= 0) Error(trailing_comma, "unexpected comma; expecting ]");
        auto* a = New<ArrayType>(lbrack, elt->end);
        a->len = args[0];
        a->elt = elt;
        return {x, a};
      }
    }
    return {nullptr, NewIndex(x, lbrack, std::move(args), rbrack)};
  }

  // doc is taken first because parsing the field moves lead_comment_ on. An identifier followed by
  // '.', a tag, ';' or '}' is an embedded type such as `io.Reader` or `Base "tag"`; otherwise it
  // starts a list of field names.
  Field* ParseFieldDecl() {
    CommentGroup* doc = lead_comment_;
    std::vector<Ident*> names;
    Node* type = nullptr;
    if (tok_.tok == Tok::kIdent) {
      Ident* name = ParseIdent();
      if (tok_.tok == Tok::kPeriod || tok_.tok == Tok::kString || tok_.tok == Tok::kSemicolon ||
          tok_.tok == Tok::kRBrace) {
        type = name;
        if (tok_.tok == Tok::kPeriod) type = ParseQualifiedIdent(name);
      } else {
        names.push_back(name);
        while (tok_.tok == Tok::kComma) {
          Next();
          names.push_back(ParseIdent());
        }
        // A single name followed by '[' is ambiguous and is settled by
        // ParseArrayFieldOrTypeInstance; a null name back from it means the whole field is an
        // embedded instance.
        if (names.size() == 1 && tok_.tok == Tok::kLBrack) {
          auto [n, t] = ParseArrayFieldOrTypeInstance(name);
          if (n == nullptr) names.clear();
          type = t;
        } else {
          type = ParseType();
        }
      }
    } else if (tok_.tok == Tok::kMul) {
      int star = tok_.pos;
      Next();
      // `*(T)` is rejected like `(T)` below.
      if (tok_.tok == Tok::kLParen) Error(tok_.pos, "cannot parenthesize embedded type");
      Node* t = ParseQualifiedIdent(nullptr);
      auto* s = New<StarExpr>(star, t->end);
      s->x = t;
      type = s;
    } else if (tok_.tok == Tok::kLParen) {
      Error(tok_.pos, "cannot parenthesize embedded type");
    } else {
      ErrorExpected("field name or embedded type");
    }
    BasicLit* tag = nullptr;
    if (tok_.tok == Tok::kString) {
      tag = NewLit();
    }
    ExpectSemi();
    // A field spans from its first name, or its type when embedded, to its tag or else its type.
    Field* f =
        New<Field>(names.empty() ? type->pos : names.front()->pos, tag ? tag->end : type->end);
    f->doc = doc;
    f->names = std::move(names);
    f->type = type;
    f->tag = tag;
    // Read after ExpectSemi consumed the field's semicolon, so it is the comment Next found right
    // after it on the same line.
    f->comment = line_comment_;
    return f;
  }

  BasicLit* NewLit() {
    auto* lit = New<BasicLit>(tok_.pos, tok_.pos + static_cast<int>(tok_.lit.size()));
    lit->lit_kind = tok_.tok;
    lit->value = tok_.lit;
    Next();
    return lit;
  }

  FieldList* NewFieldList(int opening, std::vector<Field*> list, int closing) {
    // Without delimiters, as for a single unparenthesised result, the span comes from the fields;
    // an empty list without delimiters gets -1 for both.
    int pos = opening >= 0 ? opening : (list.empty() ? -1 : list.front()->pos);
    int end = closing >= 0 ? closing + 1 : (list.empty() ? -1 : list.back()->end);
    auto* fl = New<FieldList>(pos, end);
    fl->opening = opening;
    fl->list = std::move(list);
    fl->closing = closing;
    return fl;
  }

  Node* ParseStructType() {
    int pos = Expect(Tok::kStruct);
    int lbrace = Expect(Tok::kLBrace);
    std::vector<Field*> list;
    // Only an identifier, '*' or '(' can start a field; '(' is let in so ParseFieldDecl can report
    // the parenthesised embedded type.
    while (tok_.tok == Tok::kIdent || tok_.tok == Tok::kMul || tok_.tok == Tok::kLParen) {
      list.push_back(ParseFieldDecl());
    }
    int rbrace = Expect(Tok::kRBrace);
    auto* s = New<StructType>(pos, rbrace + 1);
    s->fields = NewFieldList(lbrace, std::move(list), rbrace);
    return s;
  }

  Node* ParsePointerType() {
    int star = Expect(Tok::kMul);
    Node* base = ParseType();
    auto* s = New<StarExpr>(star, base->end);
    s->x = base;
    return s;
  }

  Node* ParseDotsType() {
    int pos = Expect(Tok::kEllipsis);
    Node* elt = ParseType();
    auto* e = New<Ellipsis>(pos, elt->end);
    e->elt = elt;
    return e;
  }

  // Either half may be null until ParseParameterList decides whether the list is named.
  struct ParamEntry {
    Ident* name = nullptr;
    Node* type = nullptr;
  };

  // Reads one entry without yet knowing whether the list is named: in `func(a, b int)`, a comes
  // back as a name only, and in `func(int)` int also comes back as a name and becomes the type
  // later. type_sets_ok enables `~T` and `A | B` terms for type parameter constraints.
  ParamEntry ParseParamDecl(Ident* name, bool type_sets_ok) {
    ParamEntry f;
    Tok t = tok_.tok;
    if (name != nullptr) {
      t = Tok::kIdent;
    } else if (type_sets_ok && t == Tok::kTilde) {
      f.type = EmbeddedElem(nullptr);
      return f;
    }
    switch (t) {
      case Tok::kIdent:
        f.name = name != nullptr ? name : ParseIdent();
        switch (tok_.tok) {
          // Any token that can start a type makes the identifier a parameter name with that type.
          case Tok::kIdent:
          case Tok::kMul:
          case Tok::kArrow:
          case Tok::kFunc:
          case Tok::kChan:
          case Tok::kMap:
          case Tok::kStruct:
          case Tok::kInterface:
          case Tok::kLParen:
            f.type = ParseType();
            break;
          case Tok::kLBrack: {
            auto [n, ty] = ParseArrayFieldOrTypeInstance(f.name);
            f.name = n;
            f.type = ty;
            break;
          }
          case Tok::kEllipsis:
            f.type = ParseDotsType();
            return f;
          // `p.T` is a qualified type, so the identifier was a package name, not a parameter name.
          case Tok::kPeriod:
            f.type = ParseQualifiedIdent(f.name);
            f.name = nullptr;
            break;
          case Tok::kTilde:
            if (type_sets_ok) {
              f.type = EmbeddedElem(nullptr);
              return f;
            }
            break;
          // In a type parameter list, `A | B` without a name is a union constraint.
          case Tok::kOr:
            if (type_sets_ok) {
              f.type = EmbeddedElem(f.name);
              f.name = nullptr;
              return f;
            }
            break;
          default:
            break;
        }
        break;
      case Tok::kMul:
      case Tok::kArrow:
      case Tok::kFunc:
      case Tok::kLBrack:
      case Tok::kChan:
      case Tok::kMap:
      case Tok::kStruct:
      case Tok::kInterface:
      case Tok::kLParen:
        f.type = ParseType();
        break;
      case Tok::kEllipsis:
        f.type = ParseDotsType();
        return f;
      default:
        ErrorExpected("')'");
    }
    // A union after a named constraint, as in `[P int | string]`, continues here.
    if (type_sets_ok && tok_.tok == Tok::kOr && f.type != nullptr) f.type = EmbeddedElem(f.type);
    return f;
  }

  // dots_ok: "..." may give the type of the last entry (a function's parameters, not its results
  // nor type parameters).
  std::vector<Field*> ParseParameterList(Ident* name0, Node* typ0, Tok closing, bool dots_ok) {
    // A list closed by ']' is a type parameter list.
    bool tparams = closing == Tok::kRBrack;
    std::vector<ParamEntry> list;
    // named counts entries holding both a name and a type; it decides between an all-types list
    // such as `(int, string)` and a named one.
    int named = 0;
    // name0 and typ0 are a first entry the caller already parsed; it is consumed even if the
    // closing token follows at once.
    while (name0 != nullptr || (tok_.tok != closing && tok_.tok != Tok::kEOF)) {
      ParamEntry par;
      if (typ0 != nullptr) {
        // A constraint pre-parsed by ParseTypeSpec may go on as a union.
        if (tparams) typ0 = EmbeddedElem(typ0);
        par = {name0, typ0};
      } else {
        par = ParseParamDecl(name0, tparams);
      }
      name0 = nullptr;
      typ0 = nullptr;
      // An entry with neither part adds nothing to the list.
      if (par.name != nullptr || par.type != nullptr) {
        list.push_back(par);
        if (par.name != nullptr && par.type != nullptr) ++named;
      }
      if (!AtComma("parameter list", closing)) break;
      Next();
    }
    std::vector<Field*> params;
    if (list.empty()) return params;
    // No entry had both parts, so every lone name is really a type, as in `func(int, string)`.
    if (named == 0) {
      // Type parameters always need names; `[int]` is not a type parameter list.
      if (tparams)
        Error(list.front().name ? list.front().name->pos : list.front().type->pos,
              "all type parameters must be named");
      for (ParamEntry& par : list) {
        if (par.name != nullptr) {
          par.type = par.name;
          par.name = nullptr;
        }
      }
    } else if (named != static_cast<int>(list.size())) {
      // Types are handed out right to left: in `(a, b int, c string)` c keeps string and b and a
      // take int. A typed entry with no name among named ones, as in `(a int, string)`, or a name
      // with no type to its right, as in `(a int, b)`, is an error.
      Node* type = nullptr;
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->type != nullptr) {
          type = it->type;
          if (it->name == nullptr) Error(it->type->pos, "mixed named and unnamed parameters");
        } else if (type != nullptr) {
          it->type = type;
        } else {
          Error(it->name->pos, "mixed named and unnamed parameters");
        }
      }
    }
    // Checked once the types are shared out: in "a, b ...int" a has the "..." too.
    for (size_t i = 0; i < list.size(); ++i) {
      // "..." is allowed only in a function's parameters and only on the last entry.
      if (As<Ellipsis>(list[i].type) != nullptr && (!dots_ok || i + 1 < list.size())) {
        Error(list[i].type->pos,
              dots_ok ? "can only use ... with final parameter" : "invalid use of ...");
      }
    }
    if (named == 0) {
      for (ParamEntry& par : list) {
        Field* f = New<Field>(par.type->pos, par.type->end);
        f->type = par.type;
        params.push_back(f);
      }
      return params;
    }
    // Entries sharing the same type node, which the right-to-left pass gave them, form one Field,
    // so `a, b int` is one Field with two names while `a int, b int` stays two Fields.
    Field* current = nullptr;
    for (ParamEntry& par : list) {
      if (current == nullptr || current->type != par.type) {
        current = New<Field>(par.name->pos, par.type->end);
        current->type = par.type;
        params.push_back(current);
      }
      current->names.push_back(par.name);
    }
    return params;
  }

  // "..." is accepted only in parameters, not in results.
  FieldList* ParseParameters(bool results = false) {
    int lparen = Expect(Tok::kLParen);
    std::vector<Field*> list;
    if (tok_.tok != Tok::kRParen) {
      list = ParseParameterList(nullptr, nullptr, Tok::kRParen, !results);
    }
    int rparen = ExpectClosing(Tok::kRParen, "parameter list");
    return NewFieldList(lparen, std::move(list), rparen);
  }

  FieldList* ParseTypeParameters() {
    int lbrack = Expect(Tok::kLBrack);
    std::vector<Field*> list;
    if (tok_.tok != Tok::kRBrack) list = ParseParameterList(nullptr, nullptr, Tok::kRBrack, false);
    int rbrack = ExpectClosing(Tok::kRBrack, "type parameter list");
    // `[]` after a name is not a type parameter list.
    if (list.empty()) Error(rbrack, "empty type parameter list");
    return NewFieldList(lbrack, std::move(list), rbrack);
  }

  // Results are a parenthesised list, a single bare type wrapped in a Field with no delimiters, or
  // null when no result follows.
  FieldList* ParseResult() {
    if (tok_.tok == Tok::kLParen) return ParseParameters(true);
    if (Node* t = TryIdentOrType()) {
      Field* f = New<Field>(t->pos, t->end);
      f->type = t;
      return NewFieldList(-1, {f}, -1);
    }
    return nullptr;
  }

  FuncType* NewFuncType(int func, FieldList* tparams, FieldList* params, FieldList* results) {
    // func is -1 for interface methods, which have no keyword, so the type starts at its
    // parameters.
    int pos = func >= 0 ? func : params->pos;
    int end = results != nullptr ? results->end : params->end;
    auto* ft = New<FuncType>(pos, end);
    ft->func = func;
    ft->type_params = tparams;
    ft->params = params;
    ft->results = results;
    return ft;
  }

  FuncType* ParseFuncType() {
    int func = Expect(Tok::kFunc);
    FieldList* tparams = nullptr;
    if (tok_.tok == Tok::kLBrack) {
      // The list is parsed before the error so the message points at its '['.
      tparams = ParseTypeParameters();
      Error(tparams->opening, "function type must have no type parameters");
    }
    FieldList* params = ParseParameters();
    FieldList* results = ParseResult();
    return NewFuncType(func, tparams, params, results);
  }

  Node* EmbeddedTerm() {
    // `~T` becomes a UnaryExpr with op kTilde.
    if (tok_.tok == Tok::kTilde) {
      int pos = tok_.pos;
      Next();
      Node* t = ParseType();
      auto* u = New<UnaryExpr>(pos, t->end);
      u->op = Tok::kTilde;
      u->x = t;
      return u;
    }
    Node* t = TryIdentOrType();
    if (t == nullptr) ErrorExpected("~ term or type");
    return t;
  }

  Node* EmbeddedElem(Node* x) {
    if (x == nullptr) x = EmbeddedTerm();
    // Left-associative: `A | B | C` builds ((A | B) | C).
    while (tok_.tok == Tok::kOr) {
      int op_pos = tok_.pos;
      Next();
      Node* y = EmbeddedTerm();
      auto* b = New<BinaryExpr>(x->pos, y->end);
      b->x = x;
      b->op_pos = op_pos;
      b->op = Tok::kOr;
      b->y = y;
      x = b;
    }
    return x;
  }

  // An interface line starting with an identifier is a method `M(...)`, an embedded instance
  // `T[...]`, a qualified type `pkg.T`, optionally instantiated, or a plain embedded `T`.
  Field* ParseMethodSpec() {
    CommentGroup* doc = lead_comment_;
    std::vector<Ident*> names;
    Node* type = nullptr;
    Node* x = ParseTypeName(nullptr);
    if (auto* ident = As<Ident>(x)) {
      if (tok_.tok == Tok::kLBrack) {
        // An embedded instantiated type; generic methods are not allowed.
        type = ParseTypeInstance(ident);
      } else if (tok_.tok == Tok::kLParen) {
        names.push_back(ident);
        FieldList* params = ParseParameters();
        FieldList* results = ParseResult();
        type = NewFuncType(-1, nullptr, params, results);
      } else {
        type = x;
      }
    } else {
      type = x;
      if (tok_.tok == Tok::kLBrack) type = ParseTypeInstance(type);
    }
    Field* f = New<Field>(names.empty() ? type->pos : names.front()->pos, type->end);
    f->doc = doc;
    f->names = std::move(names);
    f->type = type;
    return f;
  }

  Node* ParseInterfaceType() {
    int pos = Expect(Tok::kInterface);
    int lbrace = Expect(Tok::kLBrace);
    std::vector<Field*> list;
    while (true) {
      Field* f = nullptr;
      if (tok_.tok == Tok::kIdent) {
        f = ParseMethodSpec();
        // An embedded element may continue as a union, so the field's end moves to the union's
        // end.
        if (f->names.empty()) {
          f->type = EmbeddedElem(f->type);
          f->end = f->type->end;
        }
      } else if (tok_.tok == Tok::kTilde) {
        Node* t = EmbeddedElem(nullptr);
        f = New<Field>(t->pos, t->end);
        f->type = t;
      } else if (Node* t = TryIdentOrType()) {
        t = EmbeddedElem(t);
        f = New<Field>(t->pos, t->end);
        f->type = t;
      } else {
        break;
      }
      ExpectSemi();
      // Read after ExpectSemi, as for struct fields.
      f->comment = line_comment_;
      list.push_back(f);
    }
    int rbrace = Expect(Tok::kRBrace);
    auto* it = New<InterfaceType>(pos, rbrace + 1);
    it->methods = NewFieldList(lbrace, std::move(list), rbrace);
    return it;
  }

  Node* ParseMapType() {
    int pos = Expect(Tok::kMap);
    Expect(Tok::kLBrack);
    Node* key = ParseType();
    Expect(Tok::kRBrack);
    Node* value = ParseType();
    auto* m = New<MapType>(pos, value->end);
    m->key = key;
    m->value = value;
    return m;
  }

  Node* ParseChanType() {
    int pos = tok_.pos;
    // `chan T` allows both directions, `chan<- T` only sends and `<-chan T` only receives; arrow
    // stays -1 when there is no arrow.
    int dir = kChanSend | kChanRecv;
    int arrow = -1;
    if (tok_.tok == Tok::kChan) {
      Next();
      if (tok_.tok == Tok::kArrow) {
        arrow = tok_.pos;
        Next();
        dir = kChanSend;
      }
    } else {
      arrow = Expect(Tok::kArrow);
      Expect(Tok::kChan);
      dir = kChanRecv;
    }
    Node* value = ParseType();
    auto* c = New<ChanType>(pos, value->end);
    c->arrow = arrow;
    c->dir = dir;
    c->value = value;
    return c;
  }

  Node* TryIdentOrType() {
    // Nested types recurse through here, so the guard bounds their depth.
    DepthGuard guard(this);
    // Returns null instead of failing when the token cannot start a type, so callers can try
    // another reading.
    switch (tok_.tok) {
      case Tok::kIdent: {
        Node* t = ParseTypeName(nullptr);
        if (tok_.tok == Tok::kLBrack) t = ParseTypeInstance(t);
        return t;
      }
      case Tok::kLBrack: {
        int lbrack = Expect(Tok::kLBrack);
        return ParseArrayType(lbrack, nullptr);
      }
      case Tok::kStruct:
        return ParseStructType();
      case Tok::kMul:
        return ParsePointerType();
      case Tok::kFunc:
        return ParseFuncType();
      case Tok::kInterface:
        return ParseInterfaceType();
      case Tok::kMap:
        return ParseMapType();
      case Tok::kChan:
      case Tok::kArrow:
        return ParseChanType();
      case Tok::kLParen: {
        int lparen = tok_.pos;
        Next();
        Node* t = ParseType();
        int rparen = Expect(Tok::kRParen);
        auto* p = New<ParenExpr>(lparen, rparen + 1);
        p->x = t;
        p->rparen = rparen;
        return p;
      }
      default:
        return nullptr;
    }
  }

  // ---- blocks ----
  std::vector<Node*> ParseStmtList() {
    // Case and default end a list as well as '}', since clause bodies have no braces of their own.
    std::vector<Node*> list;
    while (tok_.tok != Tok::kCase && tok_.tok != Tok::kDefault && tok_.tok != Tok::kRBrace &&
           tok_.tok != Tok::kEOF) {
      list.push_back(ParseStmt());
    }
    return list;
  }

  BlockStmt* ParseBody() {
    int lbrace = Expect(Tok::kLBrace);
    std::vector<Node*> list = ParseStmtList();
    int rbrace = ExpectClosing(Tok::kRBrace, "composite literal");
    auto* b = New<BlockStmt>(lbrace, rbrace + 1);
    b->list = std::move(list);
    b->rbrace = rbrace;
    return b;
  }

  BlockStmt* ParseBlockStmt() { return ParseBody(); }

  // ---- expressions ----
  Node* ParseFuncTypeOrLit() {
    // `func(...)` alone is a function type; a following '{' makes it a function literal.
    FuncType* type = ParseFuncType();
    if (tok_.tok != Tok::kLBrace) return type;
    // Raised so composite literals parse in a literal body that sits inside a control clause
    // header.
    ++expr_lev_;
    BlockStmt* body = ParseBody();
    --expr_lev_;
    auto* f = New<FuncLit>(type->pos, body->end);
    f->type = type;
    f->body = body;
    return f;
  }

  Node* ParseOperand() {
    switch (tok_.tok) {
      case Tok::kIdent:
        return ParseIdent();
      case Tok::kInt:
      case Tok::kFloat:
      case Tok::kImag:
      case Tok::kChar:
      case Tok::kString:
        return NewLit();
      case Tok::kLParen: {
        int lparen = tok_.pos;
        Next();
        // Inside parentheses composite literals are allowed again, so `if x == (T{}) {` works.
        ++expr_lev_;
        Node* x = ParseRhsOrType();
        --expr_lev_;
        int rparen = Expect(Tok::kRParen);
        auto* p = New<ParenExpr>(lparen, rparen + 1);
        p->x = x;
        p->rparen = rparen;
        return p;
      }
      case Tok::kFunc:
        return ParseFuncTypeOrLit();
      default:
        break;
    }
    // Other type forms can be operands of a composite literal or conversion, as in `[]int{1}` or
    // `map[string]int{}`.
    if (Node* t = TryIdentOrType()) return t;
    ErrorExpected("operand");
  }

  Node* ParseSelector(Node* x) {
    Ident* sel = ParseIdent();
    auto* s = New<SelectorExpr>(x->pos, sel->end);
    s->x = x;
    s->sel = sel;
    return s;
  }

  Node* ParseTypeAssertion(Node* x) {
    int lparen = Expect(Tok::kLParen);
    Node* type = nullptr;
    // `x.(type)` leaves type null, which IsTypeSwitchAssert uses to spot a type switch guard.
    if (tok_.tok == Tok::kType) {
      Next();
    } else {
      type = ParseType();
    }
    int rparen = Expect(Tok::kRParen);
    auto* t = New<TypeAssertExpr>(x->pos, rparen + 1);
    t->x = x;
    t->lparen = lparen;
    t->type = type;
    t->rparen = rparen;
    return t;
  }

  // Handles `a[i]`, `a[i:j]`, `a[i:j:k]` and the instance `F[int, string]`; up to two colons are
  // read, and a slot after a colon stays null when ':' or ']' follows, so `a[:]` has no bounds.
  Node* ParseIndexOrSliceOrInstance(Node* x) {
    int lbrack = Expect(Tok::kLBrack);
    // `a[]` has nothing to index with.
    if (tok_.tok == Tok::kRBrack) Error(tok_.pos, "expected operand");
    ++expr_lev_;
    Node* index[3] = {nullptr, nullptr, nullptr};
    int colons[2] = {-1, -1};
    int ncolons = 0;
    std::vector<Node*> args;
    if (tok_.tok != Tok::kColon) index[0] = ParseRhsOrType();
    while (tok_.tok == Tok::kColon && ncolons < 2) {
      colons[ncolons++] = tok_.pos;
      Next();
      if (tok_.tok != Tok::kColon && tok_.tok != Tok::kRBrack && tok_.tok != Tok::kEOF) {
        index[ncolons] = ParseRhs();
      }
    }
    // A comma list is only taken without colons; it makes a generic instance.
    if (ncolons == 0 && tok_.tok == Tok::kComma) {
      args.push_back(index[0]);
      while (tok_.tok == Tok::kComma) {
        Next();
        // A trailing comma before ']' is allowed.
        if (tok_.tok == Tok::kRBrack || tok_.tok == Tok::kEOF) break;
        args.push_back(ParseType());
      }
    }
    --expr_lev_;
    int rbrack = Expect(Tok::kRBrack);
    if (ncolons > 0) {
      bool slice3 = ncolons == 2;
      // A three-index slice needs both its middle and final index.
      if (slice3) {
        if (index[1] == nullptr) Error(colons[0], "middle index required in 3-index slice");
        if (index[2] == nullptr) Error(colons[1], "final index required in 3-index slice");
      }
      auto* s = New<SliceExpr>(x->pos, rbrack + 1);
      s->x = x;
      s->lbrack = lbrack;
      s->low = index[0];
      s->high = index[1];
      s->max = index[2];
      s->slice3 = slice3;
      s->rbrack = rbrack;
      return s;
    }
    // With neither colons nor commas, the single index is the only argument.
    if (args.empty()) args.push_back(index[0]);
    return NewIndex(x, lbrack, std::move(args), rbrack);
  }

  Node* ParseCallOrConversion(Node* fun) {
    int lparen = Expect(Tok::kLParen);
    ++expr_lev_;
    std::vector<Node*> args;
    int ellipsis = -1;
    // Once "..." is seen the loop ends after an optional comma, so `f(a..., b)` fails at b.
    while (tok_.tok != Tok::kRParen && tok_.tok != Tok::kEOF && ellipsis < 0) {
      args.push_back(ParseRhsOrType());
      if (tok_.tok == Tok::kEllipsis) {
        ellipsis = tok_.pos;
        Next();
      }
      if (!AtComma("argument list", Tok::kRParen)) break;
      Next();
    }
    --expr_lev_;
    int rparen = ExpectClosing(Tok::kRParen, "argument list");
    auto* c = New<CallExpr>(fun->pos, rparen + 1);
    c->fun = fun;
    c->lparen = lparen;
    c->args = std::move(args);
    // -1 when the call has no "...".
    c->ellipsis = ellipsis;
    c->rparen = rparen;
    return c;
  }

  Node* ParseValue() {
    // An element may be a bare `{...}` whose type is left out.
    if (tok_.tok == Tok::kLBrace) return ParseLiteralValue(nullptr);
    return ParseExpr();
  }

  Node* ParseElement() {
    Node* x = ParseValue();
    if (tok_.tok == Tok::kColon) {
      int colon = tok_.pos;
      Next();
      Node* v = ParseValue();
      auto* kv = New<KeyValueExpr>(x->pos, v->end);
      kv->key = x;
      kv->colon = colon;
      kv->value = v;
      return kv;
    }
    return x;
  }

  Node* ParseLiteralValue(Node* type) {
    int lbrace = Expect(Tok::kLBrace);
    std::vector<Node*> elts;
    ++expr_lev_;
    while (tok_.tok != Tok::kRBrace && tok_.tok != Tok::kEOF) {
      elts.push_back(ParseElement());
      if (!AtComma("composite literal", Tok::kRBrace)) break;
      Next();
    }
    --expr_lev_;
    int rbrace = ExpectClosing(Tok::kRBrace, "composite literal");
    // A literal with its type left out starts at its '{'.
    auto* c = New<CompositeLit>(type ? type->pos : lbrace, rbrace + 1);
    c->type = type;
    c->lbrace = lbrace;
    c->elts = std::move(elts);
    c->rbrace = rbrace;
    return c;
  }

  static Node* Unparen(Node* x) {
    while (auto* p = As<ParenExpr>(x)) x = p->x;
    return x;
  }

  // Applies postfix operators left to right, so `x.f(a)[i]` builds the selector, then the call,
  // then the index; the loop keeps long chains off the stack, and CheckChain caps their length.
  Node* ParsePrimaryExpr(Node* x) {
    if (x == nullptr) x = ParseOperand();
    int chain = 0;
    while (true) {
      CheckChain(&chain);
      switch (tok_.tok) {
        case Tok::kPeriod:
          Next();
          if (tok_.tok == Tok::kIdent) {
            x = ParseSelector(x);
          } else if (tok_.tok == Tok::kLParen) {
            x = ParseTypeAssertion(x);
          } else {
            ErrorExpected("selector or type assertion");
          }
          break;
        case Tok::kLBrack:
          x = ParseIndexOrSliceOrInstance(x);
          break;
        case Tok::kLParen:
          x = ParseCallOrConversion(x);
          break;
        // '{' after x is a composite literal only for something that can name a type. A name,
        // selector or instance counts only when expr_lev_ is not negative: in `for _, v := range s
        // {` the header set it to -1, so the '{' opens the body. Array, struct and map types
        // always start a literal, and anything else, such as a call result, ends the expression.
        case Tok::kLBrace: {
          Node* t = Unparen(x);
          switch (t->kind) {
            case NodeKind::kBadExpr:
            case NodeKind::kIdent:
            case NodeKind::kSelectorExpr:
            case NodeKind::kIndexExpr:
              if (expr_lev_ < 0) return x;
              break;
            case NodeKind::kArrayType:
            case NodeKind::kStructType:
            case NodeKind::kMapType:
              break;
            default:
              return x;
          }
          // `(T){}` is rejected.
          if (t != x) Error(t->pos, "cannot parenthesize type in composite literal");
          x = ParseLiteralValue(x);
          break;
        }
        default:
          return x;
      }
    }
  }

  // Deeply nested input would exhaust the stack of the parser and of the printer.
  struct DepthGuard {
    DepthGuard(Parser* p) : p_(p) {
      if (++p_->depth_ > kMaxDepth) p_->Error(p_->tok_.pos, "exceeded max nesting depth");
    }
    ~DepthGuard() { --p_->depth_; }
    Parser* p_;
  };
  static constexpr int kMaxDepth = 1000;
  // Left-nested chains (a+b+c..., x.f().g()...) are parsed in loops but printed recursively.
  static constexpr int kMaxChain = 10000;
  // chain is local to one loop, so this limits the length of a single chain.
  void CheckChain(int* chain) {
    if (++*chain > kMaxChain) Error(tok_.pos, "expression too long");
  }

  // Prefix operators recurse, so `- - x` nests UnaryExprs and the guard bounds long prefix runs.
  Node* ParseUnaryExpr() {
    DepthGuard guard(this);
    switch (tok_.tok) {
      case Tok::kAdd:
      case Tok::kSub:
      case Tok::kNot:
      case Tok::kXor:
      case Tok::kAnd:
      case Tok::kTilde: {
        int pos = tok_.pos;
        Tok op = tok_.tok;
        Next();
        Node* x = ParseUnaryExpr();
        auto* u = New<UnaryExpr>(pos, x->end);
        u->op = op;
        u->x = x;
        return u;
      }
      case Tok::kArrow: {
        int arrow = tok_.pos;
        Next();
        Node* x = ParseUnaryExpr();
        // A receive of a channel type is really a receive-only channel type. The loop moves each
        // arrow one level inward: `<-chan chan int` becomes a receive-only channel of `chan int`,
        // and `<-chan<- chan int` becomes `<-chan <-chan int`.
        if (auto* typ = As<ChanType>(x)) {
          // `<-chan T` read as a receive of a channel type is a receive-only channel type.
          int dir = kChanSend;
          // dir starts as kChanSend only so the loop runs at least once; each turn it takes the
          // direction the current level had before rewriting, and the loop goes on only while that
          // was send.
          bool ok = true;
          while (ok && dir == kChanSend) {
            // `<-<-chan int` has an arrow where 'chan' should be.
            if (typ->dir == kChanRecv) Error(typ->arrow, "expected 'chan'");
            int prev_arrow = typ->arrow;
            typ->pos = arrow;
            typ->arrow = arrow;
            arrow = prev_arrow;
            dir = typ->dir;
            typ->dir = kChanRecv;
            typ = As<ChanType>(typ->value);
            ok = typ != nullptr;
          }
          // Running out of channel types while still moving an arrow, as in `<-chan<- int`, leaves
          // no chan for that arrow.
          if (dir == kChanSend) Error(arrow, "expected channel type");
          return x;
        }
        auto* u = New<UnaryExpr>(arrow, x->end);
        u->op = Tok::kArrow;
        u->x = x;
        return u;
      }
      case Tok::kMul: {
        int pos = tok_.pos;
        Next();
        Node* x = ParseUnaryExpr();
        // StarExpr stands for both a dereference and a pointer type.
        auto* s = New<StarExpr>(pos, x->end);
        s->x = x;
        return s;
      }
      default:
        return ParsePrimaryExpr(nullptr);
    }
  }

  // Precedence climbing: each operator's right side is parsed with a bar one above that operator,
  // so `a - b - c` builds (a - b) - c and `a + b * c` builds a + (b * c), since '*' binds tighter
  // than '+' and is taken inside the right side while a further '-' is not.
  Node* ParseBinaryExpr(Node* x, int prec1) {
    if (x == nullptr) x = ParseUnaryExpr();
    int chain = 0;
    while (true) {
      int prec = Precedence(tok_.tok);
      // A token that is not a binary operator has too low a precedence and ends the expression.
      if (prec < prec1) return x;
      CheckChain(&chain);
      int op_pos = tok_.pos;
      Tok op = tok_.tok;
      Next();
      Node* y = ParseBinaryExpr(nullptr, prec + 1);
      auto* b = New<BinaryExpr>(x->pos, y->end);
      b->x = x;
      b->op_pos = op_pos;
      b->op = op;
      b->y = y;
      x = b;
    }
  }

  // Starting one above the lowest precedence accepts every binary operator.
  Node* ParseExpr() { return ParseBinaryExpr(nullptr, kLowestPrec + 1); }
  Node* ParseRhs() { return ParseExpr(); }
  Node* ParseRhsOrType() { return ParseExpr(); }

  // ---- statements ----
  enum SimpleMode { kBasic, kLabelOk, kRangeOk };

  // Returns the statement; sets *is_range when it was `[lhs :=] range x` (an AssignStmt whose
  // single right-hand side is a UnaryExpr with op kRange).
  Node* ParseSimpleStmt(SimpleMode mode, bool* is_range = nullptr) {
    int pos = tok_.pos;
    // `for range ch` has no left side: the AssignStmt's lhs stays empty.
    if (mode == kRangeOk && tok_.tok == Tok::kRange) {
      int range_pos = tok_.pos;
      Next();
      Node* y = ParseExpr();
      auto* u = New<UnaryExpr>(range_pos, y->end);
      u->op = Tok::kRange;
      u->x = y;
      auto* a = New<AssignStmt>(pos, y->end);
      a->rhs.push_back(u);
      if (is_range) *is_range = true;
      return a;
    }
    std::vector<Node*> lhs = ParseExprList();
    switch (tok_.tok) {
      case Tok::kDefine:
      case Tok::kAssign:
      case Tok::kAddAssign:
      case Tok::kSubAssign:
      case Tok::kMulAssign:
      case Tok::kQuoAssign:
      case Tok::kRemAssign:
      case Tok::kAndAssign:
      case Tok::kOrAssign:
      case Tok::kXorAssign:
      case Tok::kShlAssign:
      case Tok::kShrAssign:
      case Tok::kAndNotAssign: {
        int tok_pos = tok_.pos;
        Tok tok = tok_.tok;
        Next();
        std::vector<Node*> rhs;
        // range may follow only := or =.
        if (mode == kRangeOk && tok_.tok == Tok::kRange &&
            (tok == Tok::kDefine || tok == Tok::kAssign)) {
          int range_pos = tok_.pos;
          Next();
          Node* y = ParseExpr();
          auto* u = New<UnaryExpr>(range_pos, y->end);
          u->op = Tok::kRange;
          u->x = y;
          rhs.push_back(u);
          if (is_range) *is_range = true;
        } else {
          rhs = ParseExprList();
        }
        auto* a = New<AssignStmt>(lhs.front()->pos, rhs.back()->end);
        a->lhs = std::move(lhs);
        a->tok_pos = tok_pos;
        a->tok = tok;
        a->rhs = std::move(rhs);
        return a;
      }
      default:
        break;
    }
    // A list of several expressions must be followed by an assignment operator.
    if (lhs.size() > 1) {
      ErrorExpected("1 expression");
    }
    switch (tok_.tok) {
      case Tok::kColon:
        // Only a lone identifier before a colon in label mode is a label, as in `Loop: for {...}`;
        // the statement after the colon is parsed right here.
        if (auto* label = As<Ident>(lhs[0]); label != nullptr && mode == kLabelOk) {
          int colon = tok_.pos;
          Next();
          Node* stmt = ParseStmt();
          auto* l = New<LabeledStmt>(label->pos, stmt->end);
          l->label = label;
          l->colon = colon;
          l->stmt = stmt;
          return l;
        }
        break;
      case Tok::kArrow: {
        int arrow = tok_.pos;
        Next();
        Node* y = ParseExpr();
        auto* s = New<SendStmt>(lhs[0]->pos, y->end);
        s->chan = lhs[0];
        s->arrow = arrow;
        s->value = y;
        return s;
      }
      case Tok::kInc:
      case Tok::kDec: {
        // "++" and "--" are two bytes.
        auto* s = New<IncDecStmt>(lhs[0]->pos, tok_.pos + 2);
        s->x = lhs[0];
        s->tok_pos = tok_.pos;
        s->tok = tok_.tok;
        Next();
        return s;
      }
      default:
        break;
    }
    auto* e = New<ExprStmt>(lhs[0]->pos, lhs[0]->end);
    e->x = lhs[0];
    return e;
  }

  // The parenthesis check comes first, so `go (f())` reports the parentheses rather than a missing
  // call.
  Node* ParseCallExpr(std::string_view what) {
    Node* x = ParseUnaryExpr();
    if (auto* p = As<ParenExpr>(x)) {
      Error(p->pos, "expression in " + std::string(what) + " must not be parenthesized");
    }
    if (As<CallExpr>(x) == nullptr)
      Error(x->pos, "expression in " + std::string(what) + " must be function call");
    return x;
  }

  Node* ParseGoOrDefer(bool is_go) {
    int pos = tok_.pos;
    Next();
    Node* call = ParseCallExpr(is_go ? "go" : "defer");
    ExpectSemi();
    if (is_go) {
      auto* g = New<GoStmt>(pos, call->end);
      g->call = call;
      return g;
    }
    auto* d = New<DeferStmt>(pos, call->end);
    d->call = call;
    return d;
  }

  Node* ParseReturnStmt() {
    int pos = tok_.pos;
    Next();
    // end covers the six bytes of "return" when no results follow.
    auto* r = New<ReturnStmt>(pos, pos + 6);
    if (tok_.tok != Tok::kSemicolon && tok_.tok != Tok::kRBrace) {
      r->results = ParseExprList();
      r->end = r->results.back()->end;
    }
    ExpectSemi();
    return r;
  }

  Node* ParseBranchStmt(Tok tok) {
    int pos = tok_.pos;
    Next();
    auto* b = New<BranchStmt>(pos, pos + static_cast<int>(TokString(tok).size()));
    b->tok = tok;
    // goto always takes a label, break and continue take one when an identifier follows, and
    // fallthrough never does.
    if (tok == Tok::kGoto || (tok != Tok::kFallthrough && tok_.tok == Tok::kIdent)) {
      b->label = ParseIdent();
      b->end = b->label->end;
    }
    ExpectSemi();
    return b;
  }

  // null passes through, so a for loop without a condition keeps a null cond; a bare expression is
  // unwrapped; any other statement, such as `x := 1` in place of a condition, is an error.
  Node* MakeExpr(Node* s, std::string_view want) {
    if (s == nullptr) return nullptr;
    if (auto* e = As<ExprStmt>(s)) return e->x;
    Error(s->pos, "expected " + std::string(want) + ", found simple statement");
  }

  void ParseIfHeader(Node** init, Node** cond) {
    if (tok_.tok == Tok::kLBrace) Error(tok_.pos, "missing condition in if statement");
    int outer = expr_lev_;
    // At -1 a name followed by '{' ends the expression, so in `if ok {` the '{' opens the body.
    expr_lev_ = -1;
    if (tok_.tok != Tok::kSemicolon) {
      if (tok_.tok == Tok::kVar) Error(tok_.pos, "var declaration not allowed in if initializer");
      *init = ParseSimpleStmt(kBasic);
    }
    Node* cond_stmt = nullptr;
    if (tok_.tok == Tok::kSemicolon) {
      Next();
      if (tok_.tok == Tok::kLBrace) Error(tok_.pos, "missing condition in if statement");
      cond_stmt = ParseSimpleStmt(kBasic);
    } else {
      // With no semicolon the first statement was the condition, as in `if x > 0 {`, not an
      // initializer.
      cond_stmt = *init;
      *init = nullptr;
    }
    if (cond_stmt != nullptr) {
      *cond = MakeExpr(cond_stmt, "boolean expression");
    } else {
      Error(tok_.pos, "missing condition in if statement");
    }
    // Restored so the body and what follows parse composite literals normally.
    expr_lev_ = outer;
  }

  Node* ParseIfStmt() {
    DepthGuard guard(this);  // else-if chains nest
    int pos = Expect(Tok::kIf);
    auto* s = New<IfStmt>(pos, -1);
    ParseIfHeader(&s->init, &s->cond);
    s->body = ParseBlockStmt();
    s->end = s->body->end;
    if (tok_.tok == Tok::kElse) {
      Next();
      if (tok_.tok == Tok::kIf) {
        s->else_ = ParseIfStmt();
      } else if (tok_.tok == Tok::kLBrace) {
        s->else_ = ParseBlockStmt();
        // This ends the whole if statement; an else-if chain ends through the inner call instead.
        ExpectSemi();
      } else {
        ErrorExpected("if statement or block");
      }
      s->end = s->else_->end;
    } else {
      ExpectSemi();
    }
    return s;
  }

  // A type switch's cases are parsed as expressions too: types parse as such, and what is not
  // a type is the type checker's to reject, not gofmt's.
  Node* ParseCaseClause() {
    int pos = tok_.pos;
    auto* c = New<CaseClause>(pos, -1);
    if (tok_.tok == Tok::kCase) {
      Next();
      c->list = ParseExprList();
    } else {
      Expect(Tok::kDefault);
      c->is_default = true;
    }
    c->colon = Expect(Tok::kColon);
    c->body = ParseStmtList();
    // An empty clause ends just after its colon.
    c->end = c->body.empty() ? c->colon + 1 : c->body.back()->end;
    return c;
  }

  static bool IsTypeSwitchAssert(Node* x) {
    auto* a = As<TypeAssertExpr>(x);
    return a != nullptr && a->type == nullptr;
  }

  // A type switch guard is `x.(type)` or `v := x.(type)`, with exactly one name and ':=' only.
  static bool IsTypeSwitchGuard(Node* s) {
    if (auto* e = As<ExprStmt>(s)) return IsTypeSwitchAssert(e->x);
    if (auto* a = As<AssignStmt>(s)) {
      return a->lhs.size() == 1 && a->rhs.size() == 1 && IsTypeSwitchAssert(a->rhs[0]) &&
             a->tok == Tok::kDefine;
    }
    return false;
  }

  // Headers are `switch {`, `switch x {`, `switch init; x {` and `switch init; {`; a semicolon
  // moves the first statement into init.
  Node* ParseSwitchStmt() {
    int pos = Expect(Tok::kSwitch);
    Node* s1 = nullptr;
    Node* s2 = nullptr;
    if (tok_.tok != Tok::kLBrace) {
      int outer = expr_lev_;
      expr_lev_ = -1;
      if (tok_.tok != Tok::kSemicolon) s2 = ParseSimpleStmt(kBasic);
      if (tok_.tok == Tok::kSemicolon) {
        Next();
        s1 = s2;
        s2 = nullptr;
        if (tok_.tok != Tok::kLBrace) s2 = ParseSimpleStmt(kBasic);
      }
      expr_lev_ = outer;
    }
    // Decided from the second statement alone, before the clauses, since the clause bodies parse
    // the same either way.
    bool type_switch = IsTypeSwitchGuard(s2);
    int lbrace = Expect(Tok::kLBrace);
    std::vector<Node*> list;
    while (tok_.tok == Tok::kCase || tok_.tok == Tok::kDefault) {
      list.push_back(ParseCaseClause());
    }
    int rbrace = Expect(Tok::kRBrace);
    ExpectSemi();
    auto* body = New<BlockStmt>(lbrace, rbrace + 1);
    body->list = std::move(list);
    body->rbrace = rbrace;
    if (type_switch) {
      auto* t = New<TypeSwitchStmt>(pos, body->end);
      t->init = s1;
      t->assign = s2;
      t->body = body;
      return t;
    }
    auto* s = New<SwitchStmt>(pos, body->end);
    s->init = s1;
    s->tag = MakeExpr(s2, "switch expression");
    s->body = body;
    return s;
  }

  // A select case is a send `ch <- v`, a receive assignment with at most two names such as `v, ok
  // := <-ch`, or a bare expression such as `<-ch`.
  Node* ParseCommClause() {
    int pos = tok_.pos;
    auto* c = New<CommClause>(pos, -1);
    if (tok_.tok == Tok::kCase) {
      Next();
      std::vector<Node*> lhs = ParseExprList();
      if (tok_.tok == Tok::kArrow) {
        if (lhs.size() > 1) ErrorExpected("1 expression");
        int arrow = tok_.pos;
        Next();
        Node* rhs = ParseExpr();
        auto* s = New<SendStmt>(lhs[0]->pos, rhs->end);
        s->chan = lhs[0];
        s->arrow = arrow;
        s->value = rhs;
        c->comm = s;
      } else if (tok_.tok == Tok::kAssign || tok_.tok == Tok::kDefine) {
        if (lhs.size() > 2) ErrorExpected("1 or 2 expressions");
        int tok_pos = tok_.pos;
        Tok tok = tok_.tok;
        Next();
        Node* rhs = ParseExpr();
        auto* a = New<AssignStmt>(lhs[0]->pos, rhs->end);
        a->lhs = std::move(lhs);
        a->tok_pos = tok_pos;
        a->tok = tok;
        a->rhs.push_back(rhs);
        c->comm = a;
      } else {
        if (lhs.size() > 1) ErrorExpected("1 expression");
        auto* e = New<ExprStmt>(lhs[0]->pos, lhs[0]->end);
        e->x = lhs[0];
        c->comm = e;
      }
    } else {
      Expect(Tok::kDefault);
    }
    c->colon = Expect(Tok::kColon);
    c->body = ParseStmtList();
    c->end = c->body.empty() ? c->colon + 1 : c->body.back()->end;
    return c;
  }

  Node* ParseSelectStmt() {
    int pos = Expect(Tok::kSelect);
    int lbrace = Expect(Tok::kLBrace);
    std::vector<Node*> list;
    while (tok_.tok == Tok::kCase || tok_.tok == Tok::kDefault) list.push_back(ParseCommClause());
    int rbrace = Expect(Tok::kRBrace);
    ExpectSemi();
    auto* body = New<BlockStmt>(lbrace, rbrace + 1);
    body->list = std::move(list);
    body->rbrace = rbrace;
    auto* s = New<SelectStmt>(pos, body->end);
    s->body = body;
    return s;
  }

  // Forms are `for {`, `for cond {`, `for init; cond; post {` and the range forms; a range clause
  // skips the three-clause path even when a semicolon follows.
  Node* ParseForStmt() {
    int pos = Expect(Tok::kFor);
    Node* s1 = nullptr;
    Node* s2 = nullptr;
    Node* s3 = nullptr;
    bool is_range = false;
    if (tok_.tok != Tok::kLBrace) {
      int outer = expr_lev_;
      expr_lev_ = -1;
      if (tok_.tok != Tok::kSemicolon) s2 = ParseSimpleStmt(kRangeOk, &is_range);
      if (!is_range && tok_.tok == Tok::kSemicolon) {
        Next();
        s1 = s2;
        s2 = nullptr;
        if (tok_.tok != Tok::kSemicolon) s2 = ParseSimpleStmt(kBasic);
        // A three-clause loop needs both semicolons, even with the condition left out as in `for
        // ;; {`.
        if (tok_.tok != Tok::kSemicolon) ErrorExpected("';'");
        Next();
        if (tok_.tok != Tok::kLBrace) s3 = ParseSimpleStmt(kBasic);
      }
      expr_lev_ = outer;
    }
    BlockStmt* body = ParseBlockStmt();
    ExpectSemi();
    if (is_range) {
      auto* as = static_cast<AssignStmt*>(s2);
      auto* r = New<RangeStmt>(pos, body->end);
      // `for range x` has no names, `for k := range x` one and `for k, v := range x` two.
      switch (as->lhs.size()) {
        case 0:
          break;
        case 1:
          r->key = as->lhs[0];
          break;
        case 2:
          r->key = as->lhs[0];
          r->value = as->lhs[1];
          break;
        default:
          Error(as->lhs.back()->pos, "expected at most 2 expressions");
      }
      // tok_pos and tok are copied only when there are names, since `for range x` has no ':=' or
      // '='.
      if (!as->lhs.empty()) {
        r->tok_pos = as->tok_pos;
        r->tok = as->tok;
      }
      // The range UnaryExpr was only a carrier; the RangeStmt keeps its operand.
      r->x = static_cast<UnaryExpr*>(as->rhs[0])->x;
      r->body = body;
      return r;
    }
    auto* f = New<ForStmt>(pos, body->end);
    f->init = s1;
    f->cond = MakeExpr(s2, "boolean or range expression");
    f->post = s3;
    f->body = body;
    return f;
  }

  Node* ParseStmt() {
    DepthGuard guard(this);
    switch (tok_.tok) {
      case Tok::kConst:
      case Tok::kType:
      case Tok::kVar: {
        Node* d = ParseGenDecl(tok_.tok);
        auto* s = New<DeclStmt>(d->pos, d->end);
        s->decl = d;
        return s;
      }
      case Tok::kIdent:
      case Tok::kInt:
      case Tok::kFloat:
      case Tok::kImag:
      case Tok::kChar:
      case Tok::kString:
      case Tok::kFunc:
      case Tok::kLParen:
      case Tok::kLBrack:
      case Tok::kStruct:
      case Tok::kMap:
      case Tok::kChan:
      case Tok::kInterface:
      case Tok::kAdd:
      case Tok::kSub:
      case Tok::kMul:
      case Tok::kAnd:
      case Tok::kXor:
      case Tok::kArrow:
      case Tok::kNot:
      case Tok::kTilde: {
        // Label mode lets `L:` start a labeled statement here.
        Node* s = ParseSimpleStmt(kLabelOk);
        // A labeled statement's inner statement already consumed its terminator.
        if (s->kind != NodeKind::kLabeledStmt) ExpectSemi();
        return s;
      }
      case Tok::kGo:
        return ParseGoOrDefer(true);
      case Tok::kDefer:
        return ParseGoOrDefer(false);
      case Tok::kReturn:
        return ParseReturnStmt();
      case Tok::kBreak:
      case Tok::kContinue:
      case Tok::kGoto:
      case Tok::kFallthrough:
        return ParseBranchStmt(tok_.tok);
      case Tok::kLBrace: {
        BlockStmt* b = ParseBlockStmt();
        ExpectSemi();
        return b;
      }
      case Tok::kIf:
        return ParseIfStmt();
      case Tok::kSwitch:
        return ParseSwitchStmt();
      case Tok::kSelect:
        return ParseSelectStmt();
      case Tok::kFor:
        return ParseForStmt();
      case Tok::kSemicolon: {
        auto* e = New<EmptyStmt>(tok_.pos, -1);
        // A semicolon the scanner inserted at a newline has zero width; a written ';' is one byte.
        e->implicit = tok_.lit == "\n";
        e->end = e->implicit ? e->pos : e->pos + 1;
        Next();
        return e;
      }
      case Tok::kRBrace: {
        // Before '}' an empty statement is made without consuming anything, as after the label in
        // `L: }`.
        auto* e = New<EmptyStmt>(tok_.pos, tok_.pos);
        e->implicit = true;
        return e;
      }
      default:
        ErrorExpected("statement");
    }
  }

  // ---- declarations ----
  Node* ParseImportSpec(CommentGroup* doc) {
    // Accepts `. "path"`, `name "path"` and `"path"`; a dot import is stored as an Ident named
    // ".".
    Ident* name = nullptr;
    if (tok_.tok == Tok::kPeriod) {
      name = NewIdent(tok_.pos, ".");
      Next();
    } else if (tok_.tok == Tok::kIdent) {
      name = ParseIdent();
    }
    // Any string literal will do: what it names is for the go command to judge.
    if (tok_.tok != Tok::kString) ErrorExpected("'STRING'");
    BasicLit* path = NewLit();
    ExpectSemi();
    auto* s = New<ImportSpec>(name ? name->pos : path->pos, path->end);
    s->doc = doc;
    s->name = name;
    s->path = path;
    // As for fields, the line comment is the one Next found after the spec's semicolon.
    s->comment = line_comment_;
    return s;
  }

  Node* ParseValueSpec(CommentGroup* doc, Tok keyword) {
    int pos = tok_.pos;
    std::vector<Ident*> names = ParseIdentList();
    Node* type = TryIdentOrType();
    std::vector<Node*> values;
    if (tok_.tok == Tok::kAssign) {
      Next();
      values = ParseExprList();
    }
    ExpectSemi();
    // var needs a type or values; const is not checked here.
    if (keyword == Tok::kVar && type == nullptr && values.empty()) {
      Error(pos, "missing variable type or initialization");
    }
    // A constant without a value is the type checker's to reject; gofmt prints it.
    int end = !values.empty() ? values.back()->end : type ? type->end : names.back()->end;
    auto* s = New<ValueSpec>(pos, end);
    s->doc = doc;
    s->names = std::move(names);
    s->type = type;
    s->values = std::move(values);
    s->comment = line_comment_;
    return s;
  }

  // Splits `x` into a type parameter name and its constraint, when it can be read that way.
  static std::pair<Ident*, Node*> ExtractName(Parser* p, Node* x, bool force) {
    if (auto* id = As<Ident>(x)) return {id, nullptr};
    if (auto* b = As<BinaryExpr>(x)) {
      if (b->op == Tok::kMul) {
        if (auto* name = As<Ident>(b->x); name != nullptr && (force || IsTypeElem(b->y))) {
          auto* s = p->New<StarExpr>(b->op_pos, b->y->end);
          s->x = b->y;
          return {name, s};
        }
      } else if (b->op == Tok::kOr) {
        auto [name, lhs] = ExtractName(p, b->x, force || IsTypeElem(b->y));
        if (name != nullptr && lhs != nullptr) {
          auto* op = p->New<BinaryExpr>(lhs->pos, b->end);
          op->x = lhs;
          op->op_pos = b->op_pos;
          op->op = b->op;
          op->y = b->y;
          return {name, op};
        }
      }
    } else if (auto* c = As<CallExpr>(x)) {
      if (auto* name = As<Ident>(c->fun)) {
        if (c->args.size() == 1 && c->ellipsis < 0 && (force || IsTypeElem(c->args[0]))) {
          return {name, c->args[0]};
        }
      }
    }
    return {nullptr, nullptr};
  }

  // After `type T [` an identifier can begin a type parameter list or an array length. The bracket
  // contents are parsed as an expression and ExtractName decides: `type G[P any] ...` splits into
  // P and any, while `type A [N]int` gives name N with no constraint directly before ']', which
  // stays an array length.
  Node* ParseTypeSpec(CommentGroup* doc) {
    Ident* name = ParseIdent();
    auto* spec = New<TypeSpec>(name->pos, -1);
    spec->doc = doc;
    spec->name = name;
    if (tok_.tok == Tok::kLBrack) {
      int lbrack = tok_.pos;
      Next();
      if (tok_.tok == Tok::kIdent) {
        Node* x = ParseIdent();
        // An identifier followed by '[' is left as it is and read as a type parameter name, as in
        // `[P []int]`.
        if (tok_.tok != Tok::kLBrack) {
          ++expr_lev_;
          Node* lhs = ParsePrimaryExpr(x);
          x = ParseBinaryExpr(lhs, kLowestPrec + 1);
          --expr_lev_;
        }
        auto [pname, ptype] = ExtractName(this, x, tok_.tok == Tok::kComma);
        // A lone name followed by a comma still starts a list, as in `[P, Q any]`.
        if (pname != nullptr && (ptype != nullptr || tok_.tok != Tok::kRBrack)) {
          std::vector<Field*> list = ParseParameterList(pname, ptype, Tok::kRBrack, false);
          int rbrack = ExpectClosing(Tok::kRBrack, "type parameter list");
          spec->type_params = NewFieldList(lbrack, std::move(list), rbrack);
          // '=' after the parameters makes a generic alias; the branch below handles the plain
          // alias `type A = B`.
          if (tok_.tok == Tok::kAssign) {
            spec->assign = tok_.pos;
            Next();
          }
          spec->type = ParseType();
        } else {
          spec->type = ParseArrayType(lbrack, x);
        }
      } else {
        spec->type = ParseArrayType(lbrack, nullptr);
      }
    } else {
      if (tok_.tok == Tok::kAssign) {
        spec->assign = tok_.pos;
        Next();
      }
      spec->type = ParseType();
    }
    spec->end = spec->type->end;
    ExpectSemi();
    spec->comment = line_comment_;
    return spec;
  }

  Node* ParseSpec(CommentGroup* doc, Tok keyword) {
    switch (keyword) {
      case Tok::kImport:
        return ParseImportSpec(doc);
      case Tok::kType:
        return ParseTypeSpec(doc);
      default:
        return ParseValueSpec(doc, keyword);
    }
  }

  Node* ParseGenDecl(Tok keyword) {
    // Taken before Expect moves on. Grouped specs each take the lead comment that precedes them; a
    // single spec takes none, since the declaration holds it.
    CommentGroup* doc = lead_comment_;
    int pos = Expect(keyword);
    auto* d = New<GenDecl>(pos, -1);
    d->doc = doc;
    d->tok = keyword;
    if (tok_.tok == Tok::kLParen) {
      d->lparen = tok_.pos;
      Next();
      while (tok_.tok != Tok::kRParen && tok_.tok != Tok::kEOF) {
        d->specs.push_back(ParseSpec(lead_comment_, keyword));
      }
      d->rparen = Expect(Tok::kRParen);
      ExpectSemi();
      // A grouped declaration ends just past ')'.
      d->end = d->rparen + 1;
    } else {
      d->specs.push_back(ParseSpec(nullptr, keyword));
      d->end = d->specs[0]->end;
    }
    return d;
  }

  Node* ParseFuncDecl() {
    CommentGroup* doc = lead_comment_;
    int pos = Expect(Tok::kFunc);
    FieldList* recv = nullptr;
    if (tok_.tok == Tok::kLParen) recv = ParseParameters();
    Ident* name = ParseIdent();
    FieldList* tparams = nullptr;
    if (tok_.tok == Tok::kLBrack) {
      tparams = ParseTypeParameters();
      // Methods cannot have type parameters; the list is parsed first so the error points at its
      // '['.
      if (recv != nullptr) Error(tparams->opening, "method must have no type parameters");
    }
    FieldList* params = ParseParameters();
    FieldList* results = ParseResult();
    BlockStmt* body = nullptr;
    if (tok_.tok == Tok::kLBrace) {
      ++expr_lev_;
      body = ParseBody();
      --expr_lev_;
      ExpectSemi();
    } else if (tok_.tok == Tok::kSemicolon) {
      Next();
      // `func f()\n{` splits at the inserted semicolon, so a body on the next line is reported.
      if (tok_.tok == Tok::kLBrace) Error(tok_.pos, "unexpected semicolon or newline before {");
    } else {
      ExpectSemi();
    }
    FuncType* type = NewFuncType(pos, tparams, params, results);
    auto* d = New<FuncDecl>(pos, body ? body->end : type->end);
    d->doc = doc;
    d->recv = recv;
    d->name = name;
    d->type = type;
    d->body = body;
    return d;
  }

  Node* ParseDecl() {
    switch (tok_.tok) {
      case Tok::kConst:
      case Tok::kVar:
      case Tok::kType:
        return ParseGenDecl(tok_.tok);
      case Tok::kFunc:
        return ParseFuncDecl();
      case Tok::kImport:
        // Error throws, so control never falls into the default case.
        Error(tok_.pos, "imports must appear before other declarations");
      default:
        ErrorExpected("declaration");
    }
  }

  File* file_;
  std::vector<SyntaxError>* errors_;
  Scanner scanner_;
  // pos -1 makes the first Next see no previous token, so no line comment is taken at the start of
  // the file.
  Token tok_{Tok::kIllegal, -1, {}};
  // The lead and line comments for tok_, set by Next and cleared on every advance.
  CommentGroup* lead_comment_ = nullptr;
  CommentGroup* line_comment_ = nullptr;
  // Bracket and parenthesis nesting; control clause headers set it to -1 so a '{' after a type
  // name ends the expression, and each bracket or parenthesis raises it again.
  int expr_lev_ = 0;
  // Current nesting as counted by DepthGuard.
  int depth_ = 0;
};

}  // namespace

// Copies the source into the File and builds its line table before parsing, since nodes hold
// offsets into that copy. On any error the file is dropped and only the errors are returned,
// sorted by offset; the stable sort keeps record order among equal offsets.
ParseResult ParseFile(std::string_view source) {
  ParseResult result;
  auto file = std::make_unique<File>();
  file->source = std::string(source);
  file->lines = std::make_unique<LineTable>(file->source);
  try {
    Parser parser(file.get(), &result.errors);
    parser.ParseFile();
  } catch (const Abort&) {
  }
  // Abort only unwinds after the error is already recorded, so an empty list means the parse ran
  // to the end.
  if (result.errors.empty()) {
    result.file = std::move(file);
  } else {
    std::stable_sort(
        result.errors.begin(), result.errors.end(),
        [](const SyntaxError& a, const SyntaxError& b) { return a.offset < b.offset; });
  }
  return result;
}

}  // namespace vantor::codegen::golang::format
