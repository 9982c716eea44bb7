#pragma once
// Mapped attributes: an object attribute whose members travel under other names (parameters and
// headers). A member declared "name:element" is kept under name and remembered as element; a
// member without ":" travels under its own name. Asking for a name that is not there is a defect
// of the caller and throws vantor::Fault.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "base/arena.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/attribute.h"
#include "dsl/expr/dup.h"

namespace vantor::dsl::expr {

class MappedAttributeExpr : public dsl::Expression {
 public:
  // Use NewMappedAttributeExpr and friends; inner's type must be a plain Object.
  MappedAttributeExpr(Arena* arena, AttributeExpr* inner) : arena_(arena), inner_(inner) {}

  // The attribute holding the members under their key names; its type is a plain Object. The
  // attribute operations (IsRequired, Find, Validation, ...) apply to it.
  AttributeExpr* Inner() const { return inner_; }
  Object* Members() const;

  std::string ExprName() const override { return "attribute"; }

  // Splits every member name at ":" again and records the pairs; earlier pairs are kept.
  void Remap();
  // Records that member attribute_name travels as element_name.
  void Map(const std::string& element_name, const std::string& attribute_name);
  // Removes the member, its mapping and its required entry.
  void Delete(const std::string& attribute_name);
  // Delete of each name in turn, in one pass over the members.
  void Delete(const std::vector<std::string>& attribute_names);
  // Merges other's members (with their mappings); null changes nothing.
  void Merge(const MappedAttributeExpr* other);
  // A deep copy of the inner attribute whose mapped members are named "name:element" again.
  AttributeExpr* Attribute() const;
  // The same copy made within ctx (its user type copies are shared with ctx's other copies).
  AttributeExpr* Attribute(CopyContext& ctx) const;

  std::string ElemName(const std::string& key_name) const;
  std::string KeyName(const std::string& element_name) const;
  // The element name of a member; ("", false) when there is no such member.
  std::pair<std::string, bool> FindKey(const std::string& key_name) const;
  bool IsEmpty() const;

  const std::map<std::string, std::string>& NameMap() const { return name_map_; }
  const std::map<std::string, std::string>& ReverseMap() const { return reverse_map_; }

 private:
  friend MappedAttributeExpr* DupMappedAtt(Arena& arena, const MappedAttributeExpr* mapped);
  bool Has(const std::string& name) const;

  Arena* arena_;
  AttributeExpr* inner_;
  std::map<std::string, std::string> name_map_;     // key name -> element name
  std::map<std::string, std::string> reverse_map_;  // element name -> key name
};

// A mapped attribute over a copy of attribute, which must be an object (seen through schemas);
// null gives an empty one.
MappedAttributeExpr* NewMappedAttributeExpr(Arena& arena, AttributeExpr* attribute);
MappedAttributeExpr* NewEmptyMappedAttributeExpr(Arena& arena);
// The same over attribute's own member attributes (the top-level object is new): for a mapped
// attribute that loses members and is then read only through Attribute(), a deep copy. It saves
// the first of two deep copies, which reach every schema the attribute refers to.
MappedAttributeExpr* NewSharedMappedAttributeExpr(Arena& arena, AttributeExpr* attribute);
// A deep copy with both maps; null stays null.
MappedAttributeExpr* DupMappedAtt(Arena& arena, const MappedAttributeExpr* mapped);

// Calls visitor with every member's name, element name, required flag and attribute, in order.
// An exception thrown by the visitor ends the walk and reaches the caller.
using MappedAttrVisitor = std::function<void(const std::string& name, const std::string& element,
                                             bool required, AttributeExpr* attribute)>;
void WalkMappedAttr(const MappedAttributeExpr* mapped, const MappedAttrVisitor& visitor);

}  // namespace vantor::dsl::expr
