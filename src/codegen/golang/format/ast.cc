// Follows Go's go/ast; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/ast.h"

namespace vantor::codegen::golang::format {
namespace {

// Visits each node of a list in order; null entries are skipped by the check at the top of
// Inspect.
void List(const std::vector<Node*>& list, const std::function<bool(Node*)>& visit) {
  for (Node* n : list) Inspect(n, visit);
}

// Same as List for identifier lists, which Inspect walks through their Node base.
void Idents(const std::vector<Ident*>& list, const std::function<bool(Node*)>& visit) {
  for (Node* n : list) Inspect(n, visit);
}

}  // namespace

// Walks the tree depth first in source order, calling visit on a node before its children.
// Returning false skips only that node's children, and the walk goes on with its siblings. Null
// children are skipped by the first check, so optional parts need no test at each call. Each case
// casts by kind, so a node's kind must match its concrete type.
void Inspect(Node* n, const std::function<bool(Node*)>& visit) {
  if (n == nullptr || !visit(n)) return;
  switch (n->kind) {
    // These kinds have no children walked here, so the descent ends at them.
    case NodeKind::kBadExpr:
    case NodeKind::kIdent:
    case NodeKind::kBasicLit:
    case NodeKind::kBadStmt:
    case NodeKind::kEmptyStmt:
      break;
    // The literal's type is visited before its elements, matching source order.
    case NodeKind::kCompositeLit: {
      auto* x = static_cast<CompositeLit*>(n);
      Inspect(x->type, visit);
      List(x->elts, visit);
      break;
    }
    case NodeKind::kFuncLit: {
      auto* x = static_cast<FuncLit*>(n);
      Inspect(x->type, visit);
      Inspect(x->body, visit);
      break;
    }
    case NodeKind::kParenExpr:
      Inspect(static_cast<ParenExpr*>(n)->x, visit);
      break;
    // For pkg.Name the operand is visited before the selector, so a visitor meets the package
    // identifier first.
    case NodeKind::kSelectorExpr: {
      auto* x = static_cast<SelectorExpr*>(n);
      Inspect(x->x, visit);
      Inspect(x->sel, visit);
      break;
    }
    // Every entry of indices is visited, for example both K and V of m[K, V].
    case NodeKind::kIndexExpr: {
      auto* x = static_cast<IndexExpr*>(n);
      Inspect(x->x, visit);
      List(x->indices, visit);
      break;
    }
    // Bounds follow the operand as low, high, max; a null bound is skipped by the check at the
    // top, as with every optional child.
    case NodeKind::kSliceExpr: {
      auto* x = static_cast<SliceExpr*>(n);
      Inspect(x->x, visit);
      Inspect(x->low, visit);
      Inspect(x->high, visit);
      Inspect(x->max, visit);
      break;
    }
    case NodeKind::kTypeAssertExpr: {
      auto* x = static_cast<TypeAssertExpr*>(n);
      Inspect(x->x, visit);
      Inspect(x->type, visit);
      break;
    }
    case NodeKind::kCallExpr: {
      auto* x = static_cast<CallExpr*>(n);
      Inspect(x->fun, visit);
      List(x->args, visit);
      break;
    }
    case NodeKind::kStarExpr:
      Inspect(static_cast<StarExpr*>(n)->x, visit);
      break;
    case NodeKind::kUnaryExpr:
      Inspect(static_cast<UnaryExpr*>(n)->x, visit);
      break;
    case NodeKind::kBinaryExpr: {
      auto* x = static_cast<BinaryExpr*>(n);
      Inspect(x->x, visit);
      Inspect(x->y, visit);
      break;
    }
    case NodeKind::kKeyValueExpr: {
      auto* x = static_cast<KeyValueExpr*>(n);
      Inspect(x->key, visit);
      Inspect(x->value, visit);
      break;
    }
    case NodeKind::kArrayType: {
      auto* x = static_cast<ArrayType*>(n);
      Inspect(x->len, visit);
      Inspect(x->elt, visit);
      break;
    }
    case NodeKind::kStructType:
      Inspect(static_cast<StructType*>(n)->fields, visit);
      break;
    // Type parameters are visited before parameters and results, matching their order in source.
    case NodeKind::kFuncType: {
      auto* x = static_cast<FuncType*>(n);
      Inspect(x->type_params, visit);
      Inspect(x->params, visit);
      Inspect(x->results, visit);
      break;
    }
    case NodeKind::kInterfaceType:
      Inspect(static_cast<InterfaceType*>(n)->methods, visit);
      break;
    case NodeKind::kMapType: {
      auto* x = static_cast<MapType*>(n);
      Inspect(x->key, visit);
      Inspect(x->value, visit);
      break;
    }
    case NodeKind::kChanType:
      Inspect(static_cast<ChanType*>(n)->value, visit);
      break;
    case NodeKind::kEllipsis:
      Inspect(static_cast<Ellipsis*>(n)->elt, visit);
      break;
    // Descends into the wrapped declaration, so local declarations are walked through the same
    // GenDecl case as top-level ones.
    case NodeKind::kDeclStmt:
      Inspect(static_cast<DeclStmt*>(n)->decl, visit);
      break;
    case NodeKind::kLabeledStmt: {
      auto* x = static_cast<LabeledStmt*>(n);
      Inspect(x->label, visit);
      Inspect(x->stmt, visit);
      break;
    }
    case NodeKind::kExprStmt:
      Inspect(static_cast<ExprStmt*>(n)->x, visit);
      break;
    case NodeKind::kSendStmt: {
      auto* x = static_cast<SendStmt*>(n);
      Inspect(x->chan, visit);
      Inspect(x->value, visit);
      break;
    }
    case NodeKind::kIncDecStmt:
      Inspect(static_cast<IncDecStmt*>(n)->x, visit);
      break;
    // Every left-hand operand is visited before any right-hand one: for a, b = 1, 2 the order is
    // a, b, 1, 2.
    case NodeKind::kAssignStmt: {
      auto* x = static_cast<AssignStmt*>(n);
      List(x->lhs, visit);
      List(x->rhs, visit);
      break;
    }
    case NodeKind::kGoStmt:
      Inspect(static_cast<GoStmt*>(n)->call, visit);
      break;
    case NodeKind::kDeferStmt:
      Inspect(static_cast<DeferStmt*>(n)->call, visit);
      break;
    case NodeKind::kReturnStmt:
      List(static_cast<ReturnStmt*>(n)->results, visit);
      break;
    case NodeKind::kBranchStmt:
      Inspect(static_cast<BranchStmt*>(n)->label, visit);
      break;
    case NodeKind::kBlockStmt:
      List(static_cast<BlockStmt*>(n)->list, visit);
      break;
    // The else branch, when present, is visited last.
    case NodeKind::kIfStmt: {
      auto* x = static_cast<IfStmt*>(n);
      Inspect(x->init, visit);
      Inspect(x->cond, visit);
      Inspect(x->body, visit);
      Inspect(x->else_, visit);
      break;
    }
    case NodeKind::kCaseClause: {
      auto* x = static_cast<CaseClause*>(n);
      List(x->list, visit);
      List(x->body, visit);
      break;
    }
    case NodeKind::kSwitchStmt: {
      auto* x = static_cast<SwitchStmt*>(n);
      Inspect(x->init, visit);
      Inspect(x->tag, visit);
      Inspect(x->body, visit);
      break;
    }
    case NodeKind::kTypeSwitchStmt: {
      auto* x = static_cast<TypeSwitchStmt*>(n);
      Inspect(x->init, visit);
      Inspect(x->assign, visit);
      Inspect(x->body, visit);
      break;
    }
    case NodeKind::kCommClause: {
      auto* x = static_cast<CommClause*>(n);
      Inspect(x->comm, visit);
      List(x->body, visit);
      break;
    }
    case NodeKind::kSelectStmt:
      Inspect(static_cast<SelectStmt*>(n)->body, visit);
      break;
    case NodeKind::kForStmt: {
      auto* x = static_cast<ForStmt*>(n);
      Inspect(x->init, visit);
      Inspect(x->cond, visit);
      Inspect(x->post, visit);
      Inspect(x->body, visit);
      break;
    }
    case NodeKind::kRangeStmt: {
      auto* x = static_cast<RangeStmt*>(n);
      Inspect(x->key, visit);
      Inspect(x->value, visit);
      Inspect(x->x, visit);
      Inspect(x->body, visit);
      break;
    }
    // The optional alias identifier comes before the path literal.
    case NodeKind::kImportSpec: {
      auto* x = static_cast<ImportSpec*>(n);
      Inspect(x->name, visit);
      Inspect(x->path, visit);
      break;
    }
    case NodeKind::kValueSpec: {
      auto* x = static_cast<ValueSpec*>(n);
      Idents(x->names, visit);
      Inspect(x->type, visit);
      List(x->values, visit);
      break;
    }
    case NodeKind::kTypeSpec: {
      auto* x = static_cast<TypeSpec*>(n);
      Inspect(x->name, visit);
      Inspect(x->type_params, visit);
      Inspect(x->type, visit);
      break;
    }
    // Visits the specs in order; for an import declaration this reaches each ImportSpec's name and
    // path.
    case NodeKind::kGenDecl:
      List(static_cast<GenDecl*>(n)->specs, visit);
      break;
    // Receiver, name, signature and body follow their source order.
    case NodeKind::kFuncDecl: {
      auto* x = static_cast<FuncDecl*>(n);
      Inspect(x->recv, visit);
      Inspect(x->name, visit);
      Inspect(x->type, visit);
      Inspect(x->body, visit);
      break;
    }
    // Names come first, then the type, then the tag literal, matching a struct field's layout.
    case NodeKind::kField: {
      auto* x = static_cast<Field*>(n);
      Idents(x->names, visit);
      Inspect(x->type, visit);
      Inspect(x->tag, visit);
      break;
    }
    // Entries are visited directly as Field nodes.
    case NodeKind::kFieldList:
      for (Field* f : static_cast<FieldList*>(n)->list) Inspect(f, visit);
      break;
  }
}

// Reports whether an expression can only be a type. That covers composite type literals, a ~T
// term, a parenthesised type element, or a binary expression where either operand is one. For
// example, int | ~string qualifies through ~string, while a | b of plain identifiers does not. x
// must be non-null, since unlike Inspect there is no null check.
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
      // Only the tilde operator marks a type term; -x or !x stays an ordinary expression.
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

}  // namespace vantor::codegen::golang::format
