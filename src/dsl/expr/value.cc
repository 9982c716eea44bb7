/*
 * Flattens literal list and map containers into plain ones at every nesting level, and lets
 * callers walk a list or map whether it is held plainly or inside a literal container.
 */
#include "dsl/expr/value.h"

namespace vantor::dsl::expr {
namespace {

// Recurses through ToSlice and ToMap, so a nested container becomes plain too; scalars and plain
// containers come back unchanged.
Value Plain(const Value& v) {
  if (auto a = v.As<std::shared_ptr<const ArrayVal>>()) return (*a)->ToSlice();
  if (auto m = v.As<std::shared_ptr<const MapVal>>()) return (*m)->ToMap();
  return v;
}

}  // namespace

ValueList ArrayVal::ToSlice() const {
  ValueList out;
  out.reserve(items.size());
  for (const Value& v : items) out.push_back(Plain(v));
  return out;
}

ValueMap MapVal::ToMap() const {
  ValueMap out;
  out.reserve(entries.size());
  for (const auto& [k, v] : entries) out.emplace_back(k, Plain(v));
  return out;
}

// The pointer points into storage shared by this Value, so it stays valid only while a Value
// holding that storage lives.
const ValueList* Value::Elements() const {
  if (auto l = As<std::shared_ptr<const ValueList>>()) return l->get();
  if (auto a = As<std::shared_ptr<const ArrayVal>>()) return &(*a)->items;
  return nullptr;
}

const ValueMap* Value::Entries() const {
  if (auto m = As<std::shared_ptr<const ValueMap>>()) return m->get();
  if (auto m = As<std::shared_ptr<const MapVal>>()) return &(*m)->entries;
  return nullptr;
}

}  // namespace vantor::dsl::expr
