/*
 * Deep copy of attributes and types inside one CopyContext. DupAttribute and DupType call each
 * other. An attribute copies its type; an array, map or object copies the attributes of its
 * elements or members; a user type copies its attribute once, keyed by its ID in ctx.uts. Each
 * attribute copy is recorded in ctx.ats, so handing a copy back in returns it unchanged.
 * UserExamples are not copied.
 */
#include "dsl/expr/dup.h"

#include "base/error.h"
#include "dsl/expr/schema.h"

namespace vantor::dsl::expr {

AttributeExpr* DupAttribute(CopyContext& ctx, AttributeExpr* attribute) {
  // Null, and any attribute this context already produced, come back as they are.
  if (attribute == nullptr || ctx.ats.count(attribute)) return attribute;
  auto* copy = ctx.arena.New<AttributeExpr>();
  ctx.ats.insert(copy);
  // Validation and Meta are copied by value through their Dup, so a change to the copy never
  // reaches the original.
  copy->Type = DupType(ctx, attribute->Type);
  copy->Description = attribute->Description;
  if (attribute->Validation) copy->Validation = attribute->Validation->Dup();
  if (attribute->Meta) copy->Meta = attribute->Meta->Dup();
  copy->DefaultValue = attribute->DefaultValue;
  copy->ZeroValue = attribute->ZeroValue;
  return copy;
}

DataType* DupType(CopyContext& ctx, DataType* type) {
  // Null, Empty and primitives are shared, never copied.
  if (type == nullptr || type == Empty() || dynamic_cast<Primitive*>(type)) return type;
  if (auto array = dynamic_cast<Array*>(type)) {
    return ctx.arena.New<Array>(DupAttribute(ctx, array->ElemType));
  }
  if (auto obj = dynamic_cast<Object*>(type)) {
    auto* copy = ctx.arena.New<Object>();
    for (const auto& m : *obj) copy->Set(m.Name, DupAttribute(ctx, m.Attribute));
    return copy;
  }
  if (auto map = dynamic_cast<Map*>(type)) {
    return ctx.arena.New<Map>(DupAttribute(ctx, map->KeyType), DupAttribute(ctx, map->ElemType));
  }
  if (auto user = dynamic_cast<CustomType*>(type)) {
    // A user type already copied in this context returns its copy, which keeps sharing and ends
    // self references.
    auto it = ctx.uts.find(user->ID());
    if (it != ctx.uts.end()) return it->second;
    // Registered before its attribute is copied, so a self reference finds the copy.
    CustomType* copy = user->Dup(ctx.arena, nullptr);
    ctx.uts.emplace(user->ID(), copy);
    // When Dup hands back the same user type, its attribute is left as it is.
    if (copy != user) copy->SetAttribute(DupAttribute(ctx, user->Attribute()));
    return copy;
  }
  // Any other kind of type is a Fault.
  throw Fault("unknown type " + type->Name());
}

// Each call gets a fresh context, so two calls share no copies with each other.
AttributeExpr* DupAtt(Arena& arena, AttributeExpr* attribute) {
  CopyContext ctx(arena);
  return DupAttribute(ctx, attribute);
}

DataType* Dup(Arena& arena, DataType* type) {
  CopyContext ctx(arena);
  return DupType(ctx, type);
}

}  // namespace vantor::dsl::expr
