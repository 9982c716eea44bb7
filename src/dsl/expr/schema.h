#pragma once
// User types: schemas, result schemas with their views, and the one empty schema.
#include <string>
#include <vector>

#include "base/arena.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/types.h"

namespace vantor::dsl::expr {

// A named type; its attribute's type is normally an Object.
class SchemaExpr : public CustomType {
 public:
  SchemaExpr(std::string name, AttributeExpr* attribute)
      : SchemaName(std::move(name)), attribute_(attribute) {}

  std::string SchemaName;

  std::string Hash() const override { return "_type_+" + SchemaName; }
  dsl::Kind Kind() const override { return SchemaKind; }
  std::string Name() const override { return SchemaName; }
  bool IsCompatible(const Value& value) const override;
  std::string ExprName() const override { return "Schema " + SchemaName; }
  // Finalizes the attribute (a user type it names); re-entry through a cycle does nothing.
  void Finalize() override;
  AttributeExpr* Attribute() const override { return attribute_; }
  // The empty schema is shared by every run, and so never changes: both are faults on it.
  void SetAttribute(AttributeExpr* attribute) override;
  CustomType* Dup(Arena& arena, AttributeExpr* attribute) override;
  std::string ID() const override { return SchemaName; }
  void Rename(const std::string& name) override;

 private:
  AttributeExpr* attribute_;
  bool finalizing_ = false;
};

// The one empty schema that stands for "no type" (payloads, results, bodies); compared by identity.
// It is shared by every run of the process, concurrent ones included, so nothing writes to it:
// finalizing it does nothing, renaming it or replacing its attribute is a Fault.
SchemaExpr* Empty();
inline bool IsEmpty(const dsl::DataType* type) { return type == Empty(); }

class ResultSchemaExpr;

// One named rendering of a result schema.
class ViewExpr : public dsl::Expression, public CompositeExpr {
 public:
  ViewExpr(AttributeExpr* attribute, std::string name, ResultSchemaExpr* parent)
      : Name(std::move(name)), Parent(parent), attribute_(attribute) {}
  std::string Name;
  ResultSchemaExpr* Parent;
  AttributeExpr* Attribute() const override { return attribute_; }
  std::string ExprName() const override { return "attribute"; }
  // "view \"name\" of Schema X" for messages.
  std::string EvalName() const;

 private:
  AttributeExpr* attribute_;
};

// A schema describing a response result, with media type identifier and views.
class ResultSchemaExpr : public CustomType, public dsl::Preparer {
 public:
  // The arena receives the default view made by Finalize.
  ResultSchemaExpr(Arena* arena, SchemaExpr* schema, std::string identifier)
      : Schema(schema), Identifier(std::move(identifier)), arena_(arena) {}

  SchemaExpr* Schema;  // may be Empty()
  std::string Identifier;
  std::string ContentType;
  std::vector<ViewExpr*> Views;

  std::string Hash() const override { return Schema->Hash(); }
  dsl::Kind Kind() const override { return ResultSchemaKind; }
  std::string Name() const override { return Schema->SchemaName; }
  bool IsCompatible(const Value& value) const override { return Schema->IsCompatible(value); }
  std::string ExprName() const override { return Schema->ExprName(); }
  // Prepares the schema attribute.
  void Prepare() override;
  // Adds a "default" view when missing, then finalizes the attribute's user type.
  void Finalize() override;
  AttributeExpr* Attribute() const override { return Schema->Attribute(); }
  // Sets the underlying schema's attribute; the empty schema is never changed.
  void SetAttribute(AttributeExpr* attribute) override {
    if (Schema != Empty()) Schema->SetAttribute(attribute);
  }
  // A new underlying schema (Empty kept), the same Identifier and views, no ContentType.
  CustomType* Dup(Arena& arena, AttributeExpr* attribute) override;
  std::string ID() const override { return Identifier; }
  void Rename(const std::string& name) override { Schema->Rename(name); }

  ViewExpr* View(const std::string& name) const;
  bool HasMultipleViews() const { return Views.size() > 1; }
  bool ViewHasAttribute(const std::string& view, const std::string& attribute) const;

 private:
  Arena* arena_;
};

}  // namespace vantor::dsl::expr
