/*
 * Implements the built-in template functions (len, not, and, or and the comparisons), the table
 * that maps each name to its function and its allowed argument counts, and the kind names used in
 * messages. Each function gets its arguments already evaluated as a List and reports misuse by
 * throwing Fault. The functions read args[0] and args[1] without checking, relying on the counts
 * in the table being enforced before they are called.
 */
#include "codegen/template_builtins.h"

#include <map>

#include "base/error.h"

namespace vantor::codegen::template_internal {
namespace {

// Lists count elements, maps count entries and strings count bytes, so a multi-byte UTF-8 letter
// adds more than one; a bool, int, record or no value throws.
Value Len(const List& args) {
  const Value& v = args[0];
  if (const List* l = v.AsList()) return Value(l->size());
  if (const Map* m = v.AsMap()) return Value(m->entries.size());
  if (const std::string* s = v.AsString()) return Value(s->size());
  throw Fault(std::string("len of ") + KindName(v));
}

Value Not(const List& args) { return Value(!args[0].Truthy()); }

// Both return the argument that decides the result, so "or .A .B" yields a value, not a bool.
Value And(const List& args) {
  for (const Value& v : args) {
    if (!v.Truthy()) return v;
  }
  // Reached only when every argument is truthy; min_args of 1 keeps back() valid, so "and 1 "x""
  // yields "x".
  return args.back();
}

Value Or(const List& args) {
  for (const Value& v : args) {
    if (v.Truthy()) return v;
  }
  return args.back();
}

// Equal accepts only these kinds, so comparing a list, record or map throws instead of comparing
// contents.
bool IsScalar(const Value& v) { return v.IsNull() || v.AsBool() || v.AsInt() || v.AsString(); }

bool Equal(const Value& a, const Value& b) {
  if (!IsScalar(a) || !IsScalar(b)) {
    throw Fault(std::string("cannot compare ") + KindName(a) + " with " + KindName(b));
  }
  return a.storage() == b.storage();
}

// Negative, zero or positive as a is less than, equal to or greater than b.
int Compare(const Value& a, const Value& b) {
  // Ints give -1, 0 or 1; strings compare bytewise, so "10" orders before "9"; an int against a
  // string throws.
  if (a.AsInt() && b.AsInt()) return *a.AsInt() < *b.AsInt() ? -1 : *a.AsInt() > *b.AsInt();
  if (a.AsString() && b.AsString()) return a.AsString()->compare(*b.AsString());
  throw Fault(std::string("cannot order ") + KindName(a) + " and " + KindName(b));
}

// "eq a b c" is true when a equals any of the others.
Value Eq(const List& args) {
  // Stops at the first match: "eq 1 2 1" is true once i reaches 2.
  for (size_t i = 1; i < args.size(); ++i) {
    if (Equal(args[0], args[i])) return Value(true);
  }
  return Value(false);
}

Value Ne(const List& args) { return Value(!Equal(args[0], args[1])); }
Value Lt(const List& args) { return Value(Compare(args[0], args[1]) < 0); }
Value Le(const List& args) { return Value(Compare(args[0], args[1]) <= 0); }
Value Gt(const List& args) { return Value(Compare(args[0], args[1]) > 0); }
Value Ge(const List& args) { return Value(Compare(args[0], args[1]) >= 0); }

}  // namespace

const Builtin* FindBuiltin(const std::string& name) {
  // A max of -1 lets and, or and eq take any number of arguments beyond their minimum; the table
  // is built on the first lookup.
  static const std::map<std::string, Builtin> kBuiltins = {
      {"len", {Len, 1, 1}}, {"not", {Not, 1, 1}}, {"and", {And, 1, -1}}, {"or", {Or, 1, -1}},
      {"eq", {Eq, 2, -1}},  {"ne", {Ne, 2, 2}},   {"lt", {Lt, 2, 2}},    {"le", {Le, 2, 2}},
      {"gt", {Gt, 2, 2}},   {"ge", {Ge, 2, 2}},
  };
  auto it = kBuiltins.find(name);
  return it == kBuiltins.end() ? nullptr : &it->second;
}

// Checked in the order of the accessors; anything that is none of these is named "map".
const char* KindName(const Value& v) {
  if (v.IsNull()) return "no value";
  if (v.AsBool()) return "bool";
  if (v.AsInt()) return "int";
  if (v.AsString()) return "text";
  if (v.AsList()) return "list";
  if (v.AsRecord()) return "record";
  return "map";
}

}  // namespace vantor::codegen::template_internal
