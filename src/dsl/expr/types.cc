/*
 * Implements the model's data types: primitive singletons with kind and keyword lookups, value-fit
 * checks, structural hash strings, and an ordered member list for objects that gains a name index
 * once it grows large. Arrays and maps check each element, key or entry through the attribute that
 * describes it, and an attribute without a type accepts any value. Object changes keep declaration
 * order and keep the member vector, the index and its duplicate flag consistent after each call.
 * The As helpers follow chains of named schemas to the type they stand for.
 */
#include "dsl/expr/types.h"

#include <algorithm>
#include <string_view>

#include "base/error.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/dup.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {
namespace {

// Indexed by kind number: position 0 is unused so that BooleanKind (1) through BytesKind (12) map
// directly to their keyword; AnyKind has no entry here.
constexpr const char* kPrimitiveNames[] = {
    "",       "boolean", "int",     "int32",  "int64",    "uint",  "uint32",
    "uint64", "float32", "float64", "string", "datetime", "bytes",
};

// Kinds 1 to 12 plus AnyKind (18); the array, object, map and schema kinds (13 to 17) and anything
// outside give false.
bool IsPrimitiveKind(Kind k) { return (k >= BooleanKind && k <= BytesKind) || k == AnyKind; }

// Whether a value fits the type an attribute describes; a side without a type accepts anything.
bool FitsAttribute(const AttributeExpr* a, const Value& v) {
  return a == nullptr || a->Type == nullptr || a->Type->IsCompatible(v);
}

}  // namespace

Primitive* Primitive::Of(dsl::Kind kind) {
  // Immutable instances: no operation of Primitive changes it.
  static Primitive all[] = {Primitive(BooleanKind), Primitive(IntKind),      Primitive(Int32Kind),
                            Primitive(Int64Kind),   Primitive(UIntKind),     Primitive(UInt32Kind),
                            Primitive(UInt64Kind),  Primitive(Float32Kind),  Primitive(Float64Kind),
                            Primitive(StringKind),  Primitive(DateTimeKind), Primitive(BytesKind),
                            Primitive(AnyKind)};
  // AnyKind sits last in the table rather than at AnyKind - 1, so it is picked out first; kinds 1
  // to 12 land at kind - 1, e.g. StringKind 10 gives all[9].
  if (kind == AnyKind) return &all[12];
  // Kind 0 and the composite kinds fault here, which keeps the index below inside the first twelve
  // entries.
  if (!IsPrimitiveKind(kind)) throw Fault("unknown primitive type");
  return &all[kind - 1];
}

// Exact, case-sensitive match against the keyword table, so "Int" and "any" both give null.
Primitive* Primitive::ByKeyword(const std::string& keyword) {
  for (dsl::Kind k = BooleanKind; k <= BytesKind; ++k) {
    if (keyword == kPrimitiveNames[k]) return Of(k);
  }
  return nullptr;
}

std::string Primitive::Name() const {
  if (kind_ == AnyKind) return "any";
  if (!IsPrimitiveKind(kind_)) throw Fault("unknown primitive type");
  return kPrimitiveNames[kind_];
}

// Decides by the category of the value held: 32-bit integers fit every integer and float kind,
// 64-bit integers only the 64-bit and float kinds, doubles only floats, strings both string and
// bytes, byte sequences only bytes, time stamps only datetime. An int64 of 7 against Int32 is
// false, against Float32 true.
bool Primitive::IsCompatible(const Value& value) const {
  if (kind_ == AnyKind) return true;
  const Value::Storage& s = value.storage();
  auto in = [this](std::initializer_list<dsl::Kind> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind_) != kinds.end();
  };
  if (std::holds_alternative<bool>(s)) return kind_ == BooleanKind;
  if (std::holds_alternative<std::int32_t>(s) || std::holds_alternative<std::uint32_t>(s)) {
    return in({IntKind, Int32Kind, Int64Kind, UIntKind, UInt32Kind, UInt64Kind, Float32Kind,
               Float64Kind});
  }
  if (std::holds_alternative<std::int64_t>(s) || std::holds_alternative<std::uint64_t>(s)) {
    return in({Int64Kind, UInt64Kind, Float32Kind, Float64Kind});
  }
  if (std::holds_alternative<double>(s)) return in({Float32Kind, Float64Kind});
  if (std::holds_alternative<std::string>(s)) return in({StringKind, BytesKind});
  if (std::holds_alternative<ByteSeq>(s)) return kind_ == BytesKind;
  if (std::holds_alternative<Timestamp>(s)) return kind_ == DateTimeKind;
  // Any other alternative, an absent value included, fits no primitive; only Any accepted it
  // above.
  return false;
}

Primitive* Boolean() { return Primitive::Of(BooleanKind); }
Primitive* Int() { return Primitive::Of(IntKind); }
Primitive* Int32() { return Primitive::Of(Int32Kind); }
Primitive* Int64() { return Primitive::Of(Int64Kind); }
Primitive* UInt() { return Primitive::Of(UIntKind); }
Primitive* UInt32() { return Primitive::Of(UInt32Kind); }
Primitive* UInt64() { return Primitive::Of(UInt64Kind); }
Primitive* Float32() { return Primitive::Of(Float32Kind); }
Primitive* Float64() { return Primitive::Of(Float64Kind); }
Primitive* String() { return Primitive::Of(StringKind); }
Primitive* DateTime() { return Primitive::Of(DateTimeKind); }
Primitive* Bytes() { return Primitive::Of(BytesKind); }
Primitive* Any() { return Primitive::Of(AnyKind); }

// A missing attribute or type contributes nothing, so an Array without an element type hashes to
// "_array_+".
std::string TypeHash(const AttributeExpr* attribute) {
  return attribute && attribute->Type ? attribute->Type->Hash() : "";
}

std::string Array::Hash() const { return "_array_+" + TypeHash(ElemType); }

// A value that is not a list is rejected; an empty list fits any array because no element is
// checked.
bool Array::IsCompatible(const Value& value) const {
  const ValueList* items = value.Elements();
  if (items == nullptr) return false;
  for (const Value& v : *items) {
    if (!FitsAttribute(ElemType, v)) return false;
  }
  return true;
}

// Copies the elements in order; the first one that does not fit throws, so no partial list is
// returned.
Value Array::MakeSlice(const ValueList& values) const {
  ValueList out;
  out.reserve(values.size());
  for (const Value& v : values) {
    if (!FitsAttribute(ElemType, v)) throw Fault("value does not fit the array's element type");
    out.push_back(v);
  }
  return out;
}

std::string Map::Hash() const { return "_map_+" + TypeHash(KeyType) + ":" + TypeHash(ElemType); }

bool Map::IsCompatible(const Value& value) const {
  // An object literal is checked entry by entry just like a plain map; a value that is neither is
  // rejected.
  if (auto val = value.As<std::shared_ptr<const Val>>()) {
    for (const auto& [k, v] : **val) {
      if (!FitsAttribute(KeyType, k) || !FitsAttribute(ElemType, v)) return false;
    }
    return true;
  }
  const ValueMap* entries = value.Entries();
  if (entries == nullptr) return false;
  for (const auto& [k, v] : *entries) {
    if (!FitsAttribute(KeyType, k) || !FitsAttribute(ElemType, v)) return false;
  }
  return true;
}

// Every entry is checked before anything is returned; the entries themselves come back unchanged.
Value Map::MakeMap(const ValueMap& raw) const {
  for (const auto& [k, v] : raw) {
    if (!FitsAttribute(KeyType, k) || !FitsAttribute(ElemType, v)) {
      throw Fault("entry does not fit the map's key or element type");
    }
  }
  return raw;
}

// Member names and their type hashes in declaration order, so order matters: members {a: string}
// give "_object_+a/string".
std::string Object::Hash() const {
  std::string h = "_object_";
  for (const auto& m : members_) h += "+" + m.Name + "/" + TypeHash(m.Attribute);
  return h;
}

// Only the value's shape counts: any object literal or map fits, whatever its keys and whatever
// members this object declares.
bool Object::IsCompatible(const Value& value) const {
  return value.As<std::shared_ptr<const Val>>() || value.Entries() != nullptr;
}

// The index holds each name's earliest position, so both paths return the first match even when a
// rename has left two members with one name.
size_t Object::Find(const std::string& name) const {
  if (indexed_) {
    auto it = first_.find(name);
    return it == first_.end() ? kNone : it->second;
  }
  for (size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].Name == name) return i;
  }
  return kNone;
}

// Rebuilding from scratch is used when many positions may have shifted or the size crossed
// kIndexFrom; try_emplace keeps the earliest position of a repeated name and raises the duplicate
// flag.
void Object::Reindex() {
  first_.clear();
  duplicates_ = false;
  indexed_ = members_.size() >= kIndexFrom;
  if (!indexed_) return;
  first_.reserve(members_.size());
  for (size_t i = 0; i < members_.size(); ++i) {
    if (!first_.try_emplace(members_[i].Name, i).second) duplicates_ = true;
  }
}

AttributeExpr* Object::Attribute(const std::string& name) const {
  size_t i = Find(name);
  return i == kNone ? nullptr : members_[i].Attribute;
}

void Object::Set(const std::string& name, AttributeExpr* attribute) {
  if (size_t i = Find(name); i != kNone) {
    members_[i].Attribute = attribute;
    return;
  }
  members_.push_back({name, attribute});
  // An indexed object only records the new last position; an object that reaches kIndexFrom with
  // this append builds its index, e.g. appending the sixteenth member triggers Reindex.
  if (indexed_) {
    first_.emplace(name, members_.size() - 1);
  } else if (members_.size() >= kIndexFrom) {
    Reindex();
  }
}

void Object::Delete(const std::string& name) {
  size_t i = Find(name);
  if (i == kNone) return;
  members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
  if (!indexed_) return;
  // With duplicates, a later member of the same name must become the indexed one, and an object
  // shrinking below kIndexFrom drops its index, so both cases rebuild.
  if (duplicates_ || members_.size() < kIndexFrom) {
    Reindex();
    return;
  }
  // Names are unique: only the members after the gap move.
  first_.erase(name);
  // Every member after the removed position moved down by one; since names are unique, each find
  // lands on that member's own entry.
  for (size_t k = i; k < members_.size(); ++k) first_.find(members_[k].Name)->second = k;
}

// Counts each requested name, then keeps members in order while skipping first occurrences up to
// that count: names {"x", "x"} over members x, y, x remove both x and keep y. One rebuild at the
// end replaces one per deletion.
void Object::Delete(const std::vector<std::string>& names) {
  if (names.size() <= 1) {
    if (!names.empty()) Delete(names[0]);
    return;
  }
  std::unordered_map<std::string_view, size_t> remaining;  // members still to remove, by name
  for (const std::string& n : names) ++remaining[n];
  Members kept;
  kept.reserve(members_.size());
  for (NamedAttributeExpr& m : members_) {
    auto it = remaining.find(m.Name);
    if (it != remaining.end() && it->second > 0) {
      --it->second;
    } else {
      kept.push_back(std::move(m));
    }
  }
  members_ = std::move(kept);
  Reindex();
}

void Object::Rename(const std::string& old_name, const std::string& new_name) {
  size_t i = Find(old_name);
  if (i == kNone) return;
  members_[i].Name = new_name;
  if (!indexed_) return;
  // An existing duplicate may share the old name, and that later member must take over its index
  // entry, so the index is rebuilt.
  if (duplicates_) {
    Reindex();
    return;
  }
  first_.erase(old_name);
  // If new_name already belongs to another member, both now share it; the index keeps the smaller
  // position so lookups still answer the first.
  auto [it, fresh] = first_.try_emplace(new_name, i);
  if (!fresh) {
    duplicates_ = true;
    it->second = std::min(it->second, i);
  }
}

// Copying other's members first matters when other is this object, since Set can append and
// reallocate the vector being read. Each member is set as a deep copy made in the arena: existing
// names keep their position, new ones are appended.
Object* Object::Merge(Arena& arena, const Object* other) {
  // Copy first: other may be this object.
  Members from = other->members_;
  for (const auto& m : from) Set(m.Name, DupAtt(arena, m.Attribute));
  return this;
}

namespace {

// The type a chain of schemas stands for; null when the chain ends without a type or loops.
const dsl::DataType* SeeThroughSchemas(const dsl::DataType* type) {
  // Each step replaces a schema by its attribute's type; a missing attribute or type ends the walk
  // with null, and after 1000 schemas the chain is treated as a loop and null is returned. Result
  // schemas are not SchemaExpr, so the walk stops at them.
  for (int depth = 0; depth < 1000; ++depth) {
    auto s = dynamic_cast<const SchemaExpr*>(type);
    if (s == nullptr) return type;
    type = s->Attribute() ? s->Attribute()->Type : nullptr;
  }
  return nullptr;
}

template <typename T>
T* SeeThroughAs(const dsl::DataType* type) {
  // dynamic_cast of null yields null, so an absent type or an ended chain gives null for every
  // helper.
  return const_cast<T*>(dynamic_cast<const T*>(SeeThroughSchemas(type)));
}

}  // namespace

Object* AsObject(const dsl::DataType* type) { return SeeThroughAs<Object>(type); }
Array* AsArray(const dsl::DataType* type) { return SeeThroughAs<Array>(type); }
Map* AsMap(const dsl::DataType* type) { return SeeThroughAs<Map>(type); }
bool IsPrimitive(const dsl::DataType* type) { return SeeThroughAs<Primitive>(type) != nullptr; }

std::string TypeLabel(const dsl::DataType* type) {
  if (type == nullptr) return "<nil>";
  if (dynamic_cast<const Primitive*>(type)) return "expr.Primitive";
  if (dynamic_cast<const Array*>(type)) return "*expr.Array";
  if (dynamic_cast<const Map*>(type)) return "*expr.Map";
  if (dynamic_cast<const Object*>(type)) return "*expr.Object";
  if (dynamic_cast<const ResultSchemaExpr*>(type)) return "*expr.ResultSchemaExpr";
  if (dynamic_cast<const SchemaExpr*>(type)) return "*expr.SchemaExpr";
  // Types outside this file's classes are labelled from their own Name.
  return "*" + type->Name();
}

}  // namespace vantor::dsl::expr
