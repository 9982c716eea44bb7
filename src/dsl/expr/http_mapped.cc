/*
 * Keeps an object attribute whose member names may carry a transport name after a colon.
 * Construction and Remap split each "key:element" member into a plain key name plus entries in two
 * maps, and Attribute() joins the names back on a deep copy. ElemName and KeyName consult the maps
 * first, fall back to the member's own name, and otherwise throw a Fault. Delete and Merge keep
 * the inner object, both maps and the required list in step; Merge relies on Attribute() followed
 * by Remap to carry mappings across.
 */
#include "dsl/expr/http_mapped.h"

#include <set>
#include <vector>

#include "base/error.h"
#include "dsl/expr/dup.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {
namespace {

// Splits at every colon, so "a:b:c" gives three parts and a name without a colon gives one. The
// last substr gets npos as its end and takes the rest of the string.
std::vector<std::string> SplitColons(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t colon = name.find(':', start);
    parts.push_back(name.substr(start, colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

}  // namespace

Object* MappedAttributeExpr::Members() const { return AsObject(inner_->Type); }

bool MappedAttributeExpr::Has(const std::string& name) const {
  Object* o = Members();
  return o != nullptr && o->Has(name);
}

// Builds a fresh object instead of renaming in place, so the object being iterated never changes.
// A member "v:V" is stored as "v" with v->V and V->v recorded, and only the first two parts of a
// name are used. A null member object leaves an empty one.
void MappedAttributeExpr::Remap() {
  auto* remapped = arena_->New<Object>();
  if (Object* current = Members()) {
    for (const auto& m : *current) {
      std::vector<std::string> parts = SplitColons(m.Name);
      remapped->Set(parts[0], m.Attribute);
      if (parts.size() > 1) {
        name_map_[parts[0]] = parts[1];
        reverse_map_[parts[1]] = parts[0];
      }
    }
  }
  inner_->Type = remapped;
}

void MappedAttributeExpr::Map(const std::string& element_name, const std::string& attribute_name) {
  if (!Has(attribute_name)) {
    throw Fault(attribute_name + " is not the name of a child of the mapped attribute");
  }
  name_map_[attribute_name] = element_name;
  reverse_map_[element_name] = attribute_name;
}

void MappedAttributeExpr::Delete(const std::string& attribute_name) {
  name_map_.erase(attribute_name);
  // Removes only the first reverse entry, in element order, that points at this key, which is the
  // same entry the batched Delete picks for each name.
  for (auto it = reverse_map_.begin(); it != reverse_map_.end(); ++it) {
    if (it->second == attribute_name) {
      reverse_map_.erase(it);
      break;
    }
  }
  inner_->Delete(attribute_name);
}

void MappedAttributeExpr::Delete(const std::vector<std::string>& attribute_names) {
  Object* object = dynamic_cast<Object*>(inner_->Type);
  // The batch path needs a plain Object for its batched Delete; otherwise, or for zero or one
  // names, each name goes through the single Delete.
  if (object == nullptr || attribute_names.size() <= 1) {
    for (const std::string& name : attribute_names) Delete(name);
    return;
  }
  if (!reverse_map_.empty()) {
    // Each name loses the first entry (in element order) that maps to it.
    std::map<std::string, std::set<std::string>> elements;  // key name -> its element names
    // Sorted sets per key make begin() the entry the single Delete would find first, and a name
    // given twice removes a second element.
    for (const auto& [element, key] : reverse_map_) elements[key].insert(element);
    for (const std::string& name : attribute_names) {
      auto it = elements.find(name);
      if (it == elements.end() || it->second.empty()) continue;
      reverse_map_.erase(*it->second.begin());
      it->second.erase(it->second.begin());
    }
  }
  for (const std::string& name : attribute_names) name_map_.erase(name);
  object->Delete(attribute_names);
  if (inner_->Validation) inner_->Validation->RemoveRequired(attribute_names);
}

void MappedAttributeExpr::Merge(const MappedAttributeExpr* other) {
  if (other == nullptr) return;
  // other's members arrive as a deep copy named "key:element", so Remap then splits the merged
  // names and adds other's pairs to the maps.
  inner_->Merge(*arena_, other->Attribute());
  Remap();
}

AttributeExpr* MappedAttributeExpr::Attribute() const {
  CopyContext ctx(*arena_);
  return Attribute(ctx);
}

AttributeExpr* MappedAttributeExpr::Attribute(CopyContext& ctx) const {
  AttributeExpr* copy = DupAttribute(ctx, inner_);
  if (Object* o = AsObject(copy->Type)) {
    std::vector<std::string> names;
    for (const auto& m : *o) names.push_back(m.Name);
    // Names are gathered first because Rename changes the object being iterated. Only members
    // whose element name differs are renamed, so "token" stays "token".
    for (const std::string& name : names) {
      std::string element = ElemName(name);
      if (element != name) o->Rename(name, name + ":" + element);
    }
  }
  return copy;
}

std::string MappedAttributeExpr::ElemName(const std::string& key_name) const {
  auto it = name_map_.find(key_name);
  if (it != name_map_.end()) return it->second;
  if (Has(key_name)) return key_name;
  throw Fault("Key " + key_name + " is not defined");
}

std::string MappedAttributeExpr::KeyName(const std::string& element_name) const {
  auto it = reverse_map_.find(element_name);
  if (it != reverse_map_.end()) return it->second;
  if (Has(element_name)) return element_name;
  throw Fault("transport element " + element_name + " is not defined and is not a key");
}

std::pair<std::string, bool> MappedAttributeExpr::FindKey(const std::string& key_name) const {
  // Has comes first so that an element name such as "X-Api-Version" is not accepted as a key.
  if (!Has(key_name)) return {"", false};
  return {ElemName(key_name), true};
}

bool MappedAttributeExpr::IsEmpty() const {
  Object* o = Members();
  return o == nullptr || o->empty();
}

namespace {

// A mapped attribute of the given type with attribute's description, validation, metadata and
// default.
MappedAttributeExpr* MakeMapped(Arena& arena, AttributeExpr* attribute, DataType* type) {
  auto* inner = arena.New<AttributeExpr>(type, attribute->Description);
  // The attribute's own validation wins; otherwise a custom type's attribute validation is copied,
  // so a schema's required list carries over to the plain object.
  if (attribute->Validation) {
    inner->Validation = attribute->Validation->Dup();
  } else if (auto user = dynamic_cast<CustomType*>(attribute->Type)) {
    if (user->Attribute() && user->Attribute()->Validation) {
      inner->Validation = user->Attribute()->Validation->Dup();
    }
  }
  inner->Meta = attribute->Meta;
  inner->DefaultValue = attribute->DefaultValue;
  auto* mapped = arena.New<MappedAttributeExpr>(&arena, inner);
  mapped->Remap();
  return mapped;
}

void RequireObject(const AttributeExpr* attribute) {
  if (!IsObject(attribute->Type)) {
    throw Fault("cannot create a mapped attribute with a non object attribute");
  }
}

}  // namespace

MappedAttributeExpr* NewMappedAttributeExpr(Arena& arena, AttributeExpr* attribute) {
  if (attribute == nullptr) return NewEmptyMappedAttributeExpr(arena);
  RequireObject(attribute);
  // The type is deep copied, so later deletes leave the source schema unchanged.
  return MakeMapped(arena, attribute, Dup(arena, attribute->Type));
}

MappedAttributeExpr* NewSharedMappedAttributeExpr(Arena& arena, AttributeExpr* attribute) {
  if (attribute == nullptr) return NewEmptyMappedAttributeExpr(arena);
  RequireObject(attribute);
  auto* object = arena.New<Object>();
  // Only the top-level object is new; the member attributes are shared with the source.
  for (const auto& m : *AsObject(attribute->Type)) object->Set(m.Name, m.Attribute);
  return MakeMapped(arena, attribute, object);
}

MappedAttributeExpr* NewEmptyMappedAttributeExpr(Arena& arena) {
  // Goes through NewMappedAttributeExpr with an attribute whose type is an empty Object, so the
  // object check passes.
  return NewMappedAttributeExpr(arena, arena.New<AttributeExpr>(arena.New<Object>()));
}

MappedAttributeExpr* DupMappedAtt(Arena& arena, const MappedAttributeExpr* mapped) {
  if (mapped == nullptr) return nullptr;
  // The maps are copied directly rather than rebuilt by Remap, since the copied inner already
  // holds the split names.
  auto* copy = arena.New<MappedAttributeExpr>(&arena, DupAtt(arena, mapped->inner_));
  copy->name_map_ = mapped->name_map_;
  copy->reverse_map_ = mapped->reverse_map_;
  return copy;
}

void WalkMappedAttr(const MappedAttributeExpr* mapped, const MappedAttrVisitor& visitor) {
  Object* o = mapped->Members();
  if (o == nullptr) return;
  for (const auto& m : *o) {
    // ElemName cannot throw here, because each name passed to it is a member.
    visitor(m.Name, mapped->ElemName(m.Name), mapped->Inner()->IsRequired(m.Name), m.Attribute);
  }
}

}  // namespace vantor::dsl::expr
