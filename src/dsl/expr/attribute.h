#pragma once
// Attributes: a data type with description, validation, metadata, default and examples. Attributes
// are records of the run's arena and are shared: a change through one path is seen through all.
// Only the deep copy (dup.h) makes new ones from old ones.
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/arena.h"
#include "base/boxed.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/types.h"
#include "dsl/expr/value.h"

namespace vantor::dsl::expr {

// Validation rules of an attribute; Required lists member names that must be present.
struct ValidationExpr {
  std::optional<ValueList> Values;  // allowed values; absent differs from empty for Merge
  std::string Format;
  std::string Pattern;
  std::optional<double> Minimum;
  std::optional<double> Maximum;
  std::optional<int> MinLength;
  std::optional<int> MaxLength;
  std::vector<std::string> Required;

  // Fills what is unset here from other and loosens the bounds; adds other's required names.
  void Merge(const ValidationExpr& other);
  // Appends each name not yet present, in order.
  void AddRequired(const std::vector<std::string>& names);
  void RemoveRequired(const std::string& name);
  // RemoveRequired of each name in turn, in one pass.
  void RemoveRequired(const std::vector<std::string>& names);
  // No rule other than the required names is set.
  bool HasRequiredOnly() const;
  ValidationExpr Dup() const { return *this; }
};

// Metadata: tag keys with lists of values; a key with an empty list still counts as present.
struct MetaExpr {
  std::map<std::string, std::vector<std::string>> entries;

  bool Has(const std::string& key) const { return entries.count(key) != 0; }
  MetaExpr Dup() const { return *this; }
  // Appends the values of src missing here, key by key; new keys take src's list.
  void Merge(const MetaExpr& src);
};

// An example value of an attribute.
struct ExampleExpr : public dsl::Expression {
  std::string Summary;
  std::string Description;
  expr::Value Value;
  std::string ExprName() const override;
};

class AttributeExpr : public dsl::Expression, public dsl::Preparer, public dsl::Finalizer {
 public:
  AttributeExpr() = default;
  explicit AttributeExpr(DataType* type, std::string description = "")
      : Type(type), Description(std::move(description)) {}

  DataType* Type = nullptr;  // null: no data type
  std::string Description;
  Boxed<ValidationExpr> Validation;  // on the heap: most attributes have none
  std::optional<MetaExpr> Meta;
  Value DefaultValue;  // null: no default
  Value ZeroValue;
  std::vector<ExampleExpr*> UserExamples;

  std::string ExprName() const override { return "attribute"; }
  // An absent Meta becomes an empty map.
  void Prepare() override;
  // Finalizes a user type.
  void Finalize() override;

  // Required member names; a user type answers for its attribute, ignoring this validation.
  std::vector<std::string> AllRequired() const;
  bool IsRequired(const std::string& name) const;
  bool IsRequiredNoDefault(const std::string& name) const;

  // The default of member name (seen through schemas); null when absent.
  Value GetDefault(const std::string& name) const;
  bool HasDefaultValue(const std::string& name) const { return !GetDefault(name).IsNull(); }
  // Stores literal containers as plain containers.
  void SetDefault(const Value& value);

  // Whether a member's Meta holds tag (false when the type is not an object).
  bool HasTag(const std::string& tag) const;

  // Member name, one level deep (through a user type); null when absent.
  AttributeExpr* Find(const std::string& name) const;
  // Removes member name and its required entry (through a user type).
  void Delete(const std::string& name);

  // Sets other's members (shared) into this object; a Fault unless both are objects.
  void Merge(Arena& arena, const AttributeExpr* other);
  // Completes descriptions, required names, defaults and types from a parent of the same shape.
  void Inherit(Arena& arena, const AttributeExpr* parent);
  // Always false for an object; a Fault for any other type.
  bool IsPrimitivePointer(const std::string& name, bool use_default) const;
  static bool IsSupportedValidationFormat(const std::string& format);

  // Prints the attribute tree for diagnosis.
  void Debug(const std::string& prefix, std::ostream& out) const;
  void Debug(const std::string& prefix) const;
};

// The name of the first member whose Meta holds tag, or "".
std::string TaggedAttribute(const AttributeExpr* attribute, const std::string& tag);

}  // namespace vantor::dsl::expr
