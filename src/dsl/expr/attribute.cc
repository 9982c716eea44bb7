/*
 * Gives attribute expressions their behaviour: merging and inheriting object members and required
 * names, answering required names and defaults, deleting members, and printing a debug tree.
 * Validations merge so that this attribute's settings win and the other's fill gaps. Numeric
 * bounds take the wider value, and required names form a union that keeps first-seen order without
 * duplicates. Steps that need an object skip quietly wherever AsObject yields null, except Merge
 * and IsPrimitivePointer, which throw Fault.
 */
#include "dsl/expr/attribute.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/error.h"
#include "dsl/expr/quote.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {
namespace {

// Linear search, as the lists are kept in insertion order.
bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Fills an empty optional; otherwise takes theirs only when prefer_theirs(theirs, mine) holds. For
// Minimum with less: mine 5, theirs 3 gives 3.
template <typename T, typename Less>
void TakeIf(std::optional<T>& mine, const std::optional<T>& theirs, Less prefer_theirs) {
  if (!theirs) return;
  if (!mine || prefer_theirs(*theirs, *mine)) mine = theirs;
}

// Adds the parent's required names to the attribute, giving it a validation when needed.
void InheritRequired(AttributeExpr* a, const AttributeExpr* parent) {
  // A parent without validation has no required names to pass on.
  if (!parent->Validation) return;
  if (!a->Validation) a->Validation.emplace();
  a->Validation->AddRequired(parent->Validation->Required);
}

// For each member whose name also exists in the parent, it fills an empty description, a null
// default and a missing type, and adds required names. For object-typed members it goes one level
// into their members and recurses from there.
void InheritMembers(AttributeExpr* a, const AttributeExpr* p,
                    std::set<const AttributeExpr*>& visited) {
  Object* obj = AsObject(a->Type);
  Object* parent_obj = AsObject(p->Type);
  if (obj == nullptr || parent_obj == nullptr) return;
  for (size_t i = 0; i < obj->size(); ++i) {
    AttributeExpr* m = (*obj)[i].Attribute;
    AttributeExpr* pm = parent_obj->Attribute((*obj)[i].Name);
    if (m == nullptr || pm == nullptr) continue;
    if (m->Description.empty()) m->Description = pm->Description;
    InheritRequired(m, pm);
    if (m->DefaultValue.IsNull()) m->DefaultValue = pm->DefaultValue;
    if (m->Type == nullptr) {
      m->Type = pm->Type;
      // The type now comes from the parent, so there are no nested members of its own to walk.
      continue;
    }
    Object* nested = AsObject(m->Type);
    Object* parent_nested = AsObject(pm->Type);
    // insert fails for a member already walked, which ends recursion through types that refer back
    // to themselves.
    if (nested == nullptr || parent_nested == nullptr || !visited.insert(m).second) continue;
    for (size_t j = 0; j < nested->size(); ++j) {
      AttributeExpr* n = (*nested)[j].Attribute;
      AttributeExpr* pn = parent_nested->Attribute((*nested)[j].Name);
      if (n == nullptr || pn == nullptr) continue;
      InheritRequired(n, pn);
      InheritMembers(n, pn, visited);
    }
  }
}

void DebugAt(const AttributeExpr* a, const std::string& prefix, int level,
             std::unordered_map<const AttributeExpr*, int>& seen, std::ostream& out) {
  if (a == nullptr) return;
  std::string indent(2 * level, ' ');
  // Each attribute is printed at most twice; from its third visit it shows "..." instead, so
  // cyclic types still end.
  if (++seen[a] > 2) {
    out << indent << prefix << ": ...\n";
    return;
  }
  out << indent << prefix << ": " << Quote(a->Type ? a->Type->Name() : "") << "\n";
  if (Object* o = AsObject(a->Type)) {
    for (const auto& m : *o) DebugAt(m.Attribute, " - " + m.Name, level + 1, seen, out);
  } else if (Array* arr = AsArray(a->Type)) {
    // Element and key lines are indented two levels, one more than object members.
    DebugAt(arr->ElemType, " Elem", level + 2, seen, out);
  } else if (Map* map = AsMap(a->Type)) {
    DebugAt(map->KeyType, " Key", level + 2, seen, out);
    DebugAt(map->ElemType, " Elem", level + 2, seen, out);
  }
}

}  // namespace

void ValidationExpr::Merge(const ValidationExpr& other) {
  if (!Values) Values = other.Values;
  if (Format.empty()) Format = other.Format;
  if (Pattern.empty()) Pattern = other.Pattern;
  // Minimum takes the smaller and Maximum the larger value, so merging widens the allowed range.
  TakeIf(Minimum, other.Minimum, std::less<double>());
  TakeIf(Maximum, other.Maximum, std::greater<double>());
  TakeIf(MinLength, other.MinLength, std::less<int>());
  TakeIf(MaxLength, other.MaxLength, std::greater<int>());
  AddRequired(other.Required);
}

void ValidationExpr::AddRequired(const std::vector<std::string>& names) {
  // Small inputs use a linear scan: 10 present names times 20 new ones is 200, within the limit.
  // Larger products switch to a hash set.
  if (Required.size() * names.size() <= 256) {
    for (const auto& n : names) {
      if (!Contains(Required, n)) Required.push_back(n);
    }
    return;
  }
  // Many names: a set of those present, viewing strings that stay in place (no reallocation).
  Required.reserve(Required.size() + names.size());
  std::unordered_set<std::string_view> present(Required.begin(), Required.end());
  for (const auto& n : names) {
    // The set also holds each new name once inserted, so a name repeated in names is added only
    // once.
    if (present.insert(n).second) Required.push_back(n);
  }
}

// Only the first matching entry is erased.
void ValidationExpr::RemoveRequired(const std::string& name) {
  auto it = std::find(Required.begin(), Required.end(), name);
  if (it != Required.end()) Required.erase(it);
}

void ValidationExpr::RemoveRequired(const std::vector<std::string>& names) {
  if (names.size() <= 1) {
    if (!names.empty()) RemoveRequired(names[0]);
    return;
  }
  // Each occurrence in names removes one matching entry, so {"x","x"} drops two "x" entries. The
  // order of the rest is kept.
  std::unordered_map<std::string_view, size_t> remaining;  // entries still to remove, by name
  for (const std::string& n : names) ++remaining[n];
  std::vector<std::string> kept;
  kept.reserve(Required.size());
  for (std::string& r : Required) {
    auto it = remaining.find(r);
    if (it != remaining.end() && it->second > 0) {
      --it->second;
    } else {
      kept.push_back(std::move(r));
    }
  }
  Required = std::move(kept);
}

// A Values list that is present but empty counts as no constraint.
bool ValidationExpr::HasRequiredOnly() const {
  return (!Values || Values->empty()) && Format.empty() && Pattern.empty() && !Minimum &&
         !Maximum && !MinLength && !MaxLength;
}

void MetaExpr::Merge(const MetaExpr& src) {
  // New keys are copied whole; for keys already present, only values not yet listed are appended.
  for (const auto& [key, values] : src.entries) {
    auto it = entries.find(key);
    if (it == entries.end()) {
      entries.emplace(key, values);
      continue;
    }
    for (const auto& v : values) {
      if (!Contains(it->second, v)) it->second.push_back(v);
    }
  }
}

std::string ExampleExpr::ExprName() const { return "example " + Quote(Summary); }

void AttributeExpr::Prepare() {
  // After the prepare pass every attribute has a Meta.
  if (!Meta) Meta.emplace();
}

void AttributeExpr::Finalize() {
  // Forwards the finalize pass to a custom type, which the root's walk does not reach on its own.
  if (auto user = dynamic_cast<CustomType*>(Type)) user->Finalize();
}

namespace {

// The validation whose required names an attribute answers with: through user types, that of the
// innermost attribute; null when there is none.
const ValidationExpr* RequiredSource(const AttributeExpr* a) {
  // Follows custom types to the innermost attribute. For an attribute of user type U whose
  // attribute is an object requiring "id", it answers with that inner validation, not the outer
  // one.
  while (a != nullptr) {
    auto user = dynamic_cast<const CustomType*>(a->Type);
    if (user == nullptr) return a->Validation ? &*a->Validation : nullptr;
    a = user->Attribute();
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> AttributeExpr::AllRequired() const {
  const ValidationExpr* v = RequiredSource(this);
  return v ? v->Required : std::vector<std::string>{};
}

bool AttributeExpr::IsRequired(const std::string& name) const {
  const ValidationExpr* v = RequiredSource(this);
  return v != nullptr && Contains(v->Required, name);
}

bool AttributeExpr::IsRequiredNoDefault(const std::string& name) const {
  // Required, and its member in this attribute's own object has no default.
  return IsRequired(name) && GetDefault(name).IsNull();
}

Value AttributeExpr::GetDefault(const std::string& name) const {
  Object* obj = AsObject(Type);
  AttributeExpr* member = obj ? obj->Attribute(name) : nullptr;
  return member ? member->DefaultValue : Value();
}

void AttributeExpr::SetDefault(const Value& value) {
  // Map and array values are stored in the forms ToMap and ToSlice give; any other value is stored
  // as is.
  if (auto m = value.As<std::shared_ptr<const MapVal>>()) {
    DefaultValue = (*m)->ToMap();
  } else if (auto a = value.As<std::shared_ptr<const ArrayVal>>()) {
    DefaultValue = (*a)->ToSlice();
  } else {
    DefaultValue = value;
  }
}

bool AttributeExpr::HasTag(const std::string& tag) const {
  return !TaggedAttribute(this, tag).empty();
}

std::string TaggedAttribute(const AttributeExpr* attribute, const std::string& tag) {
  Object* obj = attribute ? AsObject(attribute->Type) : nullptr;
  if (obj == nullptr) return "";
  for (const auto& m : *obj) {
    // Answers with the first member, in member order, whose meta has the tag; the empty string
    // means there is none.
    if (m.Attribute && m.Attribute->Meta && m.Attribute->Meta->Has(tag)) return m.Name;
  }
  return "";
}

AttributeExpr* AttributeExpr::Find(const std::string& name) const {
  // Looks through custom types recursively, answering null when the custom type has no attribute.
  if (auto user = dynamic_cast<const CustomType*>(Type)) {
    return user->Attribute() ? user->Attribute()->Find(name) : nullptr;
  }
  if (auto obj = dynamic_cast<const Object*>(Type)) return obj->Attribute(name);
  return nullptr;
}

void AttributeExpr::Delete(const std::string& name) {
  if (auto user = dynamic_cast<CustomType*>(Type)) {
    // For a custom type, only the inner attribute's member and required names change, not this
    // attribute's own validation.
    if (user->Attribute()) user->Attribute()->Delete(name);
    return;
  }
  if (auto obj = dynamic_cast<Object*>(Type)) {
    obj->Delete(name);
    // Keeps the required names in step with the members.
    if (Validation) Validation->RemoveRequired(name);
  }
}

void AttributeExpr::Merge(Arena& arena, const AttributeExpr* other) {
  if (other == nullptr) return;
  Object* from = AsObject(other->Type);
  if (AsObject(Type) == nullptr || from == nullptr) {
    throw Fault("cannot merge non object attributes");
  }
  // When Type is the Empty() object and there are members to add, a fresh arena Object takes its
  // place, so Set below never writes into Empty().
  if (Type == Empty() && !from->empty()) Type = arena.New<Object>();
  if (other->Validation) {
    if (Validation) {
      Validation->Merge(*other->Validation);
    } else {
      // With no validation of its own, it takes a copy from Dup.
      Validation = other->Validation->Dup();
    }
  }
  Object* into = AsObject(Type);
  Object::Members members(from->begin(), from->end());  // from may be into
  for (const auto& m : members) into->Set(m.Name, m.Attribute);
}

void AttributeExpr::Inherit(Arena& arena, const AttributeExpr* parent) {
  // Unlike Merge, non-object input is ignored rather than treated as a Fault.
  if (parent == nullptr || !IsObject(Type) || !IsObject(parent->Type)) return;
  // Same swap as in Merge, so inherited members are never written into Empty().
  if (Type == Empty() && !AsObject(parent->Type)->empty()) Type = arena.New<Object>();
  InheritRequired(this, parent);
  std::set<const AttributeExpr*> visited;
  InheritMembers(this, parent, visited);
}

bool AttributeExpr::IsPrimitivePointer(const std::string&, bool) const {
  // Answers false for any object attribute; any other type throws Fault.
  if (!IsObject(Type)) throw Fault("checking pointer field on non-object");
  return false;
}

bool AttributeExpr::IsSupportedValidationFormat(const std::string& format) {
  static const char* const kFormats[] = {"date", "date-time", "uuid", "email",  "hostname",
                                         "ipv4", "ipv6",      "ip",   "uri",    "mac",
                                         "cidr", "regexp",    "json", "rfc1123"};
  // The match is exact and case-sensitive.
  return std::find(std::begin(kFormats), std::end(kFormats), format) != std::end(kFormats);
}

void AttributeExpr::Debug(const std::string& prefix, std::ostream& out) const {
  // A fresh count for each call, so every dump shows an attribute in full up to twice.
  std::unordered_map<const AttributeExpr*, int> seen;
  DebugAt(this, prefix, 0, seen, out);
}

void AttributeExpr::Debug(const std::string& prefix) const { Debug(prefix, std::cout); }

}  // namespace vantor::dsl::expr
