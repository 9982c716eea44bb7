/*
 * Turns model names and parent paths into the name forms, domain folders, packages and import
 * paths that domain generators share. It also holds two schema helpers: one finds a schema's
 * top-level object, the other copies an attribute with new metadata into the arena.
 */
#include "korvo/domain/common/names.h"

#include "codegen/golang/naming.h"
#include "codegen/naming.h"
#include "dsl/engine/error.h"

namespace vantor::korvo::domain::common {

NameForms NameFormsOf(const std::string& name) {
  // For example, userInfo gives user_info, userInfo and UserInfo; the middle form is the input
  // unchanged.
  return {codegen::SnakeCase(name), name, codegen::CamelCase(name, true, false)};
}

std::string DomainPackage(const std::string& parent_path) {
  if (parent_path.empty()) return "domain";
  // Without a slash, rfind returns npos and npos + 1 wraps to 0, so "order" is its own package.
  return parent_path.substr(parent_path.rfind('/') + 1);
}

std::string DomainImportPath(const std::string& repository, const std::string& parent_path) {
  return repository + "/" + DomainFolder(parent_path);
}

std::string DomainFolder(const std::string& parent_path) {
  return parent_path.empty() ? "pkg/domain" : "pkg/domain/" + parent_path;
}

std::string FieldPaths::Of(const std::string& dotted_name) {
  std::string path;
  size_t start = 0;
  while (true) {
    size_t dot = dotted_name.find('.', start);
    // On the last segment dot is npos, and substr takes the rest of the string.
    std::string segment = dotted_name.substr(start, dot - start);
    auto it = converted_.find(segment);
    if (it == converted_.end()) {
      // Goify with true gives the exported form, e.g. city -> City. Each result is cached in
      // converted_ for later calls.
      it = converted_.emplace(segment, codegen::golang::Goify(segment, true)).first;
    }
    if (!path.empty()) path += '.';
    path += it->second;
    if (dot == std::string::npos) return path;
    start = dot + 1;
  }
}

const dsl::expr::Object& SchemaObject(const dsl::expr::CustomType& schema) {
  const dsl::expr::Object* object =
      schema.Attribute() ? dsl::expr::AsObject(schema.Attribute()->Type) : nullptr;
  // A schema with no attribute, or whose type is not an object, throws here.
  if (object == nullptr) throw Error("schema " + schema.Name() + " 不是对象类型，无法生成領域模型");
  return *object;
}

dsl::expr::AttributeExpr* WithMeta(Arena& arena, const dsl::expr::AttributeExpr* att,
                                   dsl::expr::MetaExpr meta) {
  // The copy keeps the original's type pointer while Meta is replaced, so tagging never alters the
  // source attribute.
  auto* copy = arena.New<dsl::expr::AttributeExpr>(*att);
  copy->Meta = std::move(meta);
  return copy;
}

}  // namespace vantor::korvo::domain::common
