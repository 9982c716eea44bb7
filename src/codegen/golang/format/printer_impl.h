#pragma once
// The printer's state machine, shared by printer.cc (white space, comments, output) and
// printer_nodes.cc (the layout of each construct). Internal to the format module.
// Layout rules follow Go's go/printer; see LICENSE in this folder for its BSD license.
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/golang/format/ast.h"

namespace vantor::codegen::golang::format::internal {

// Pending white space, buffered so that comments can be placed before it.
enum WhiteSpace : char {
  kIgnore = 0,  // a cancelled entry
  kBlank = ' ',
  kVtab = '\v',      // ends an aligned cell (see tabwriter.h)
  kNewline = '\n',   // keeps the current alignment block going
  kFormfeed = '\f',  // also ends the alignment block: the next lines align on their own
  kIndent = '>',     // one more tab on the following lines
  kUnindent = '<',   // one tab less on the following lines
};

// Print modes, toggled around a closing brace so that a /*-comment just before it is written
// tight: kNoExtraBlank drops the blank after the comment, kNoExtraLinebreak the line break.
enum PrintMode : int { kNoExtraBlank = 1, kNoExtraLinebreak = 2 };

// Beyond any offset, line or size: "no more comments", "does not fit on a line".
inline constexpr int kInfinity = 1 << 30;
// At most this many line breaks in a row, so that at most one blank line survives.
inline constexpr int kMaxNewlines = 2;

// Measured sizes by node id; -1 for a node not measured yet.
using NodeSizes = std::vector<int>;

class Printer {
 public:
  Printer(const File& file, NodeSizes* sizes);

  // Prints the whole file with all its comments; returns the raw output (before alignment).
  std::string PrintWholeFile();
  // Size of `n` printed on one line, or max_size+1 when it does not fit or spans lines. Sizes
  // are cached: alignment decisions measure the same nodes again and again.
  int NodeSize(const Node* n, int max_size);

 private:
  // ---- machinery (printer.cc) ----
  Position PosFor(int offset) const { return offset < 0 ? Position{} : lines_.At(offset); }
  int LineFor(int offset);
  void UpdatePrevOpen();
  void Ws(WhiteSpace ws);
  void SetPos(int offset);
  void ToggleMode(int mode) { mode_ ^= mode; }
  void PrintToken(Tok t);
  void PrintIdent(std::string_view name);
  void PrintLit(Tok kind, std::string_view value);
  void PrintText(std::string_view text);
  void Emit(std::string_view data, bool is_lit, bool implied_semi);
  bool Flush(Position next, Tok tok, bool* dropped_ff);
  void WriteByte(char ch, int n);
  void WriteIndent();
  void WriteString(Position pos, std::string_view s, bool is_lit);
  void WriteWhitespace(size_t n);
  bool ContainsLinebreak() const;
  void NextComment();
  bool CommentBefore(Position next) const;
  int CommentSizeBefore(Position next);
  bool CommentsHaveNewline(const CommentGroup& g);
  void WriteCommentPrefix(Position pos, Position next, const Comment* prev, Tok tok);
  void WriteComment(const Comment& c);
  bool WriteCommentSuffix(bool needs_linebreak, bool* dropped_ff);
  bool IntersperseComments(Position next, Tok tok, bool* dropped_ff);
  void SetComment(const CommentGroup* g);
  void FixGoBuildLines();

  // ---- layout (printer_nodes.cc) ----
  int Linebreak(int line, int min, WhiteSpace ws, bool new_section);
  void IdentList(const std::vector<Ident*>& list, bool indent);
  void ExprList(int prev0, const std::vector<Node*>& list, int depth, int mode, int next0);
  void Parameters(const FieldList* fields, int mode);
  void Signature(const FuncType* sig);
  bool IsOneLineFieldList(const std::vector<Field*>& list);
  void FieldListLayout(const FieldList* fields, bool is_struct);
  void BinaryExprLayout(const BinaryExpr* x, int prec1, int cutoff, int depth);
  void Expr1(const Node* x, int prec1, int depth);
  void Expr0(const Node* x, int depth) { Expr1(x, kLowestPrec, depth); }
  void Expr(const Node* x) { Expr1(x, kLowestPrec, 1); }
  bool PossibleSelectorExpr(const Node* x, int prec1, int depth);
  bool SelectorExprLayout(const SelectorExpr* x, int depth, bool is_method);
  void StmtList(const std::vector<Node*>& list, int nindent, bool next_is_rbrace);
  void Block(const BlockStmt* b, int nindent);
  void ControlClause(bool is_for, const Node* init, const Node* expr, const Node* post);
  bool IndentList(const std::vector<Node*>& list);
  void Stmt(const Node* s, bool next_is_rbrace);
  void ValueSpecLayout(const ValueSpec* s, bool keep_type);
  void Spec(const Node* spec, int n, bool do_indent);
  void GenDeclLayout(const GenDecl* d);
  int BodySize(const BlockStmt* b, int max_size);
  void FuncBody(int header_size, WhiteSpace sep, const BlockStmt* b);
  int DistanceFrom(int start_pos, int start_out_col);
  void FuncDeclLayout(const FuncDecl* d);
  void Decl(const Node* d);
  void DeclList(const std::vector<Node*>& list);
  void FileLayout();
  int NumLines(const Node* n);

  const File& file_;
  const LineTable& lines_;
  NodeSizes* sizes_;

  std::string output_;
  int indent_ = 0;
  int level_ = 0;
  int mode_ = 0;
  bool end_alignment_ = false;
  bool implied_semi_ = false;
  Tok last_tok_ = Tok::kIllegal;
  Tok prev_open_ = Tok::kIllegal;
  std::vector<WhiteSpace> wsbuf_;
  std::vector<size_t> go_build_;
  std::vector<size_t> plus_build_;

  Position pos_{0, 1, 1};
  Position out_{0, 1, 1};
  Position last_;
  int* line_ptr_ = nullptr;

  // Comments: the file's groups in order, or (for a measured node) the one set by SetComment.
  std::vector<const CommentGroup*> comments_;
  bool use_node_comments_ = false;
  size_t cindex_ = 0;
  const CommentGroup* comment_ = nullptr;
  int comment_offset_ = kInfinity;
  bool comment_newline_ = false;

  // Texts of reformatted doc comments, viewed by the comments printed. A list keeps the views
  // valid as it grows and, unlike a deque, allocates nothing until used: every measured node
  // makes a printer of its own.
  std::list<std::string> doc_text_;

  int cached_pos_ = -1;
  int cached_line_ = 0;

  // A printer measuring a node (NodeSize) gives up once its output can no longer measure at
  // most size_limit_ (-1 when printing): after a line break, or more width than that, it sets
  // too_big_ and prints no further expression or statement, whose output would only be thrown
  // away. (Unwinding with an exception instead costs more than the printing it saves.)
  int size_limit_ = -1;
  bool too_big_ = false;
  size_t escapes_ = 0;  // escape bytes in output_, which take no width
};

}  // namespace vantor::codegen::golang::format::internal
