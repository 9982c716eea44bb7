#pragma once
// Data types of the model: kinds, primitives, arrays, maps, objects and the user type interface.
// Types are records of the run's arena (primitives are immutable statics) and are compared by
// identity; attributes they hold are shared, never owned.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/arena.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/value.h"

namespace vantor::dsl::expr {

class AttributeExpr;

// Kind numbers; generators compare them numerically.
inline constexpr Kind BooleanKind = 1;
inline constexpr Kind IntKind = 2;
inline constexpr Kind Int32Kind = 3;
inline constexpr Kind Int64Kind = 4;
inline constexpr Kind UIntKind = 5;
inline constexpr Kind UInt32Kind = 6;
inline constexpr Kind UInt64Kind = 7;
inline constexpr Kind Float32Kind = 8;
inline constexpr Kind Float64Kind = 9;
inline constexpr Kind StringKind = 10;
inline constexpr Kind DateTimeKind = 11;
inline constexpr Kind BytesKind = 12;
inline constexpr Kind ArrayKind = 13;
inline constexpr Kind ObjectKind = 14;
inline constexpr Kind MapKind = 15;
inline constexpr Kind SchemaKind = 16;
inline constexpr Kind ResultSchemaKind = 17;
inline constexpr Kind AnyKind = 18;

// The model's data type: the engine's interface plus whether a literal fits the type.
class DataType : public dsl::DataType {
 public:
  virtual bool IsCompatible(const Value& value) const = 0;
};

// One of the thirteen primitive types; one immutable instance per kind.
class Primitive final : public DataType {
 public:
  // The instance of a primitive kind (1 to 12 and 18); a Fault for any other kind.
  static Primitive* Of(dsl::Kind kind);
  // The primitive a description file names ("boolean" ... "bytes"; "any" has no keyword), or null.
  static Primitive* ByKeyword(const std::string& keyword);

  std::string Hash() const override { return Name(); }
  dsl::Kind Kind() const override { return kind_; }
  std::string Name() const override;
  bool IsCompatible(const Value& value) const override;

 private:
  explicit Primitive(dsl::Kind kind) : kind_(kind) {}
  dsl::Kind kind_;
};

Primitive* Boolean();
Primitive* Int();
Primitive* Int32();
Primitive* Int64();
Primitive* UInt();
Primitive* UInt32();
Primitive* UInt64();
Primitive* Float32();
Primitive* Float64();
Primitive* String();
Primitive* DateTime();
Primitive* Bytes();
Primitive* Any();

// A list whose elements are all described by ElemType (shared).
class Array final : public DataType {
 public:
  explicit Array(AttributeExpr* elem = nullptr) : ElemType(elem) {}
  std::string Hash() const override;
  dsl::Kind Kind() const override { return ArrayKind; }
  std::string Name() const override { return "array"; }
  bool IsCompatible(const Value& value) const override;
  // A list value of the given elements; a Fault when one does not fit the element type.
  Value MakeSlice(const ValueList& values) const;

  AttributeExpr* ElemType;
};

// A map from KeyType values to ElemType values.
class Map final : public DataType {
 public:
  Map(AttributeExpr* key = nullptr, AttributeExpr* elem = nullptr) : KeyType(key), ElemType(elem) {}
  std::string Hash() const override;
  dsl::Kind Kind() const override { return MapKind; }
  std::string Name() const override { return "map"; }
  bool IsCompatible(const Value& value) const override;
  // A map value of the given entries; a Fault when one does not fit the key or element type.
  Value MakeMap(const ValueMap& raw) const;

  AttributeExpr* KeyType;
  AttributeExpr* ElemType;
};

// One member of an object.
struct NamedAttributeExpr {
  std::string Name;
  AttributeExpr* Attribute;
};

// Ordered members with unique names; every operation keeps declaration order. Only Rename can
// give two members one name; lookups then answer the first of them.
class Object final : public DataType {
 public:
  std::string Hash() const override;
  dsl::Kind Kind() const override { return ObjectKind; }
  std::string Name() const override { return "object"; }
  bool IsCompatible(const Value& value) const override;

  // The member's attribute (first exact match) or null.
  AttributeExpr* Attribute(const std::string& name) const;
  // Whether a member has that name (its attribute may be null).
  bool Has(const std::string& name) const { return Find(name) != kNone; }
  // Replaces the attribute of an existing member in place, else appends.
  void Set(const std::string& name, AttributeExpr* attribute);
  // Removes the first member of that name.
  void Delete(const std::string& name);
  // Delete of each name in turn (a name given twice removes two members), in one pass.
  void Delete(const std::vector<std::string>& names);
  // Renames the first member named old_name, in place.
  void Rename(const std::string& old_name, const std::string& new_name);
  // Sets a deep copy of every member of other into this object; returns this object.
  Object* Merge(Arena& arena, const Object* other);

  using Members = std::vector<NamedAttributeExpr>;
  Members::const_iterator begin() const { return members_.begin(); }
  Members::const_iterator end() const { return members_.end(); }
  size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  const NamedAttributeExpr& operator[](size_t i) const { return members_[i]; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // Objects from this many members on keep a name index; smaller ones are scanned.
  static constexpr size_t kIndexFrom = 16;

  // The position of the first member of that name, or kNone.
  size_t Find(const std::string& name) const;
  // Rebuilds the index (or drops it when the object is small).
  void Reindex();

  Members members_;
  std::unordered_map<std::string, size_t> first_;  // name -> position of its first member
  bool indexed_ = false;
  bool duplicates_ = false;  // whether two indexed members share a name
};

// Named user types (schemas and result schemas): data types that are also expressions.
class CustomType : public DataType, public dsl::Expression, public dsl::Finalizer {
 public:
  virtual AttributeExpr* Attribute() const = 0;
  virtual void SetAttribute(AttributeExpr* attribute) = 0;
  // A copy carrying the given attribute (the empty schema returns itself).
  virtual CustomType* Dup(Arena& arena, AttributeExpr* attribute) = 0;
  virtual std::string ID() const = 0;
  virtual void Rename(const std::string& name) = 0;
};

// Wraps an attribute (errors, views).
class CompositeExpr {
 public:
  virtual ~CompositeExpr() = default;
  virtual AttributeExpr* Attribute() const = 0;
};

// Type helpers; they see through SchemaExpr (never through a result schema) and accept null.
Object* AsObject(const dsl::DataType* type);
Array* AsArray(const dsl::DataType* type);
Map* AsMap(const dsl::DataType* type);
bool IsPrimitive(const dsl::DataType* type);

// How a fault message names a type: "expr.Primitive", "*expr.Array", "<nil>", ...
std::string TypeLabel(const dsl::DataType* type);
inline bool IsObject(const dsl::DataType* type) { return AsObject(type) != nullptr; }
inline bool IsArray(const dsl::DataType* type) { return AsArray(type) != nullptr; }
// The hash of an attribute's type; empty when the attribute or its type is absent.
std::string TypeHash(const AttributeExpr* attribute);

}  // namespace vantor::dsl::expr
