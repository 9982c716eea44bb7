#pragma once
// Syntax tree of a Go source file. Nodes keep the byte offsets of their tokens (-1 when absent):
// the printer decides line breaks from the source lines, as gofmt does.
// Follows Go's go/ast; see LICENSE in this folder for its BSD license.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/golang/format/scanner.h"
#include "codegen/golang/format/token.h"

namespace vantor::codegen::golang::format {

struct Comment {
  int pos = -1;           // offset of the leading '/'
  std::string_view text;  // "//..." or "/*...*/", carriage returns removed
  int end = -1;           // offset just past the comment in the source
  int End() const { return end >= 0 ? end : pos + static_cast<int>(text.size()); }
};

struct CommentGroup {
  std::vector<Comment> list;
  int Pos() const { return list.front().pos; }
  int End() const { return list.back().End(); }
};

enum class NodeKind : uint8_t {
  kBadExpr,
  kIdent,
  kBasicLit,
  kCompositeLit,
  kFuncLit,
  kParenExpr,
  kSelectorExpr,
  kIndexExpr,  // one index; more than one makes an instantiation list
  kSliceExpr,
  kTypeAssertExpr,
  kCallExpr,
  kStarExpr,
  kUnaryExpr,
  kBinaryExpr,
  kKeyValueExpr,
  kArrayType,
  kStructType,
  kFuncType,
  kInterfaceType,
  kMapType,
  kChanType,
  kEllipsis,
  kBadStmt,
  kDeclStmt,
  kEmptyStmt,
  kLabeledStmt,
  kExprStmt,
  kSendStmt,
  kIncDecStmt,
  kAssignStmt,
  kGoStmt,
  kDeferStmt,
  kReturnStmt,
  kBranchStmt,
  kBlockStmt,
  kIfStmt,
  kCaseClause,
  kSwitchStmt,
  kTypeSwitchStmt,
  kCommClause,
  kSelectStmt,
  kForStmt,
  kRangeStmt,
  kGenDecl,
  kFuncDecl,
  kImportSpec,
  kValueSpec,
  kTypeSpec,
  kField,
  kFieldList,
};

// Every node records where it starts and ends in the source: [pos, end).
struct Node {
  explicit Node(NodeKind k) : kind(k) {}
  virtual ~Node() = default;
  NodeKind kind;
  int pos = -1;
  int end = -1;
  int id = -1;  // index among its file's nodes (File::NodeCount): tables beside the tree use it
};

template <NodeKind K>
struct NodeOf : Node {
  static constexpr NodeKind kKind = K;
  NodeOf() : Node(K) {}
};

struct Ident : NodeOf<NodeKind::kIdent> {
  std::string_view name;
};
struct BasicLit : NodeOf<NodeKind::kBasicLit> {
  Tok lit_kind = Tok::kInt;
  std::string_view value;
};
struct BadExpr : NodeOf<NodeKind::kBadExpr> {};
struct Ellipsis : NodeOf<NodeKind::kEllipsis> {
  Node* elt = nullptr;
};
struct FieldList;
struct BlockStmt;
struct FuncType : NodeOf<NodeKind::kFuncType> {
  int func = -1;
  FieldList* type_params = nullptr;
  FieldList* params = nullptr;
  FieldList* results = nullptr;
};
struct FuncLit : NodeOf<NodeKind::kFuncLit> {
  FuncType* type = nullptr;
  BlockStmt* body = nullptr;
};
struct CompositeLit : NodeOf<NodeKind::kCompositeLit> {
  Node* type = nullptr;
  int lbrace = -1;
  std::vector<Node*> elts;
  int rbrace = -1;
};
struct ParenExpr : NodeOf<NodeKind::kParenExpr> {
  Node* x = nullptr;
  int rparen = -1;
};
struct SelectorExpr : NodeOf<NodeKind::kSelectorExpr> {
  Node* x = nullptr;
  Ident* sel = nullptr;
};
struct IndexExpr : NodeOf<NodeKind::kIndexExpr> {
  Node* x = nullptr;
  int lbrack = -1;
  std::vector<Node*> indices;
  int rbrack = -1;
};
struct SliceExpr : NodeOf<NodeKind::kSliceExpr> {
  Node* x = nullptr;
  int lbrack = -1;
  Node* low = nullptr;
  Node* high = nullptr;
  Node* max = nullptr;
  bool slice3 = false;
  int rbrack = -1;
};
struct TypeAssertExpr : NodeOf<NodeKind::kTypeAssertExpr> {
  Node* x = nullptr;
  int lparen = -1;
  Node* type = nullptr;  // null for x.(type)
  int rparen = -1;
};
struct CallExpr : NodeOf<NodeKind::kCallExpr> {
  Node* fun = nullptr;
  int lparen = -1;
  std::vector<Node*> args;
  int ellipsis = -1;
  int rparen = -1;
};
struct StarExpr : NodeOf<NodeKind::kStarExpr> {
  Node* x = nullptr;
};
struct UnaryExpr : NodeOf<NodeKind::kUnaryExpr> {
  Tok op = Tok::kIllegal;
  Node* x = nullptr;
};
struct BinaryExpr : NodeOf<NodeKind::kBinaryExpr> {
  Node* x = nullptr;
  int op_pos = -1;
  Tok op = Tok::kIllegal;
  Node* y = nullptr;
};
struct KeyValueExpr : NodeOf<NodeKind::kKeyValueExpr> {
  Node* key = nullptr;
  int colon = -1;
  Node* value = nullptr;
};
struct ArrayType : NodeOf<NodeKind::kArrayType> {
  Node* len = nullptr;  // null for slices; an Ellipsis for [...]T
  Node* elt = nullptr;
};
struct StructType : NodeOf<NodeKind::kStructType> {
  FieldList* fields = nullptr;
};
struct InterfaceType : NodeOf<NodeKind::kInterfaceType> {
  FieldList* methods = nullptr;
};
struct MapType : NodeOf<NodeKind::kMapType> {
  Node* key = nullptr;
  Node* value = nullptr;
};
enum ChanDir { kChanSend = 1, kChanRecv = 2 };
struct ChanType : NodeOf<NodeKind::kChanType> {
  int arrow = -1;
  int dir = kChanSend | kChanRecv;
  Node* value = nullptr;
};

struct Field : NodeOf<NodeKind::kField> {
  CommentGroup* doc = nullptr;
  std::vector<Ident*> names;
  Node* type = nullptr;
  BasicLit* tag = nullptr;
  CommentGroup* comment = nullptr;
};
struct FieldList : NodeOf<NodeKind::kFieldList> {
  int opening = -1;
  std::vector<Field*> list;
  int closing = -1;
  int NumFields() const {
    int n = 0;
    for (const Field* f : list) n += f->names.empty() ? 1 : static_cast<int>(f->names.size());
    return n;
  }
};

struct BadStmt : NodeOf<NodeKind::kBadStmt> {};
struct DeclStmt : NodeOf<NodeKind::kDeclStmt> {
  Node* decl = nullptr;
};
struct EmptyStmt : NodeOf<NodeKind::kEmptyStmt> {
  bool implicit = false;
};
struct LabeledStmt : NodeOf<NodeKind::kLabeledStmt> {
  Ident* label = nullptr;
  int colon = -1;
  Node* stmt = nullptr;
};
struct ExprStmt : NodeOf<NodeKind::kExprStmt> {
  Node* x = nullptr;
};
struct SendStmt : NodeOf<NodeKind::kSendStmt> {
  Node* chan = nullptr;
  int arrow = -1;
  Node* value = nullptr;
};
struct IncDecStmt : NodeOf<NodeKind::kIncDecStmt> {
  Node* x = nullptr;
  int tok_pos = -1;
  Tok tok = Tok::kInc;
};
struct AssignStmt : NodeOf<NodeKind::kAssignStmt> {
  std::vector<Node*> lhs;
  int tok_pos = -1;
  Tok tok = Tok::kAssign;
  std::vector<Node*> rhs;
};
struct GoStmt : NodeOf<NodeKind::kGoStmt> {
  Node* call = nullptr;
};
struct DeferStmt : NodeOf<NodeKind::kDeferStmt> {
  Node* call = nullptr;
};
struct ReturnStmt : NodeOf<NodeKind::kReturnStmt> {
  std::vector<Node*> results;
};
struct BranchStmt : NodeOf<NodeKind::kBranchStmt> {
  Tok tok = Tok::kBreak;
  Ident* label = nullptr;
};
struct BlockStmt : NodeOf<NodeKind::kBlockStmt> {
  std::vector<Node*> list;
  int rbrace = -1;
};
struct IfStmt : NodeOf<NodeKind::kIfStmt> {
  Node* init = nullptr;
  Node* cond = nullptr;
  BlockStmt* body = nullptr;
  Node* else_ = nullptr;
};
struct CaseClause : NodeOf<NodeKind::kCaseClause> {
  std::vector<Node*> list;  // empty for default
  bool is_default = false;
  int colon = -1;
  std::vector<Node*> body;
};
struct SwitchStmt : NodeOf<NodeKind::kSwitchStmt> {
  Node* init = nullptr;
  Node* tag = nullptr;
  BlockStmt* body = nullptr;
};
struct TypeSwitchStmt : NodeOf<NodeKind::kTypeSwitchStmt> {
  Node* init = nullptr;
  Node* assign = nullptr;
  BlockStmt* body = nullptr;
};
struct CommClause : NodeOf<NodeKind::kCommClause> {
  Node* comm = nullptr;  // null for default
  int colon = -1;
  std::vector<Node*> body;
};
struct SelectStmt : NodeOf<NodeKind::kSelectStmt> {
  BlockStmt* body = nullptr;
};
struct ForStmt : NodeOf<NodeKind::kForStmt> {
  Node* init = nullptr;
  Node* cond = nullptr;
  Node* post = nullptr;
  BlockStmt* body = nullptr;
};
struct RangeStmt : NodeOf<NodeKind::kRangeStmt> {
  Node* key = nullptr;
  Node* value = nullptr;
  int tok_pos = -1;
  Tok tok = Tok::kIllegal;  // kIllegal when there is no key
  Node* x = nullptr;
  BlockStmt* body = nullptr;
};

struct ImportSpec : NodeOf<NodeKind::kImportSpec> {
  CommentGroup* doc = nullptr;
  Ident* name = nullptr;
  BasicLit* path = nullptr;
  CommentGroup* comment = nullptr;
};
struct ValueSpec : NodeOf<NodeKind::kValueSpec> {
  CommentGroup* doc = nullptr;
  std::vector<Ident*> names;
  Node* type = nullptr;
  std::vector<Node*> values;
  CommentGroup* comment = nullptr;
};
struct TypeSpec : NodeOf<NodeKind::kTypeSpec> {
  CommentGroup* doc = nullptr;
  Ident* name = nullptr;
  FieldList* type_params = nullptr;
  int assign = -1;
  Node* type = nullptr;
  CommentGroup* comment = nullptr;
};
struct GenDecl : NodeOf<NodeKind::kGenDecl> {
  CommentGroup* doc = nullptr;
  Tok tok = Tok::kImport;
  int lparen = -1;
  std::vector<Node*> specs;
  int rparen = -1;
};
struct FuncDecl : NodeOf<NodeKind::kFuncDecl> {
  CommentGroup* doc = nullptr;
  FieldList* recv = nullptr;
  Ident* name = nullptr;
  FuncType* type = nullptr;
  BlockStmt* body = nullptr;
};

template <typename T>
T* As(Node* n) {
  return n != nullptr && n->kind == T::kKind ? static_cast<T*>(n) : nullptr;
}
template <typename T>
const T* As(const Node* n) {
  return n != nullptr && n->kind == T::kKind ? static_cast<const T*>(n) : nullptr;
}

// A parsed file owns its nodes, its comments and the source text they point into.
struct File {
  std::string source;
  std::deque<std::string> owned_text;  // token texts that differ from the source (CR removed)
  std::unique_ptr<LineTable> lines;
  CommentGroup* doc = nullptr;
  int package = -1;
  Ident* name = nullptr;
  std::vector<Node*> decls;
  std::vector<CommentGroup*> comments;  // every comment group, in source order

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    for (Node* n : nodes_) n->~Node();
  }

  // Nodes live in blocks owned by the file: parsing allocates many small nodes.
  template <typename T>
  T* New() {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    constexpr size_t kAlign = alignof(std::max_align_t);
    size_t size = (sizeof(T) + kAlign - 1) / kAlign * kAlign;
    if (blocks_.empty() || used_ + size > kBlockSize) {
      blocks_.push_back(
          std::make_unique<std::max_align_t[]>(kBlockSize / sizeof(std::max_align_t)));
      used_ = 0;
    }
    T* node = new (reinterpret_cast<char*>(blocks_.back().get()) + used_) T();
    used_ += size;
    node->id = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    return node;
  }
  size_t NodeCount() const { return nodes_.size(); }
  CommentGroup* NewCommentGroup() {
    groups_.push_back(std::make_unique<CommentGroup>());
    return groups_.back().get();
  }

 private:
  static constexpr size_t kBlockSize = 32 * 1024;
  std::vector<std::unique_ptr<std::max_align_t[]>> blocks_;
  size_t used_ = 0;
  std::vector<Node*> nodes_;
  std::vector<std::unique_ptr<CommentGroup>> groups_;
};

}  // namespace vantor::codegen::golang::format

namespace vantor::codegen::golang::format {

// Visits `n` and, while `visit` returns true for a node, that node's children in source order.
// Comments are not visited.
void Inspect(Node* n, const std::function<bool(Node*)>& visit);

// Reports whether `x` can only be a type element (a type literal, a ~T term, or a union or
// parenthesis holding one), never a value expression. The parser uses it to tell a type
// parameter list from an array length, the printer to decide when [P *C,] needs its comma.
bool IsTypeElem(const Node* x);

}  // namespace vantor::codegen::golang::format
