/*
 * Derives the Go names that the domain-model generators share and refuses description names that
 * cannot become Go. The name-form, package, qualifier and folder helpers are pure functions of
 * their strings. CheckType and CheckObject recurse through a schema's types with one shared `seen`
 * set, so each type is visited once and self-referring schemas end. FieldPaths keeps its
 * conversions between calls. QueryFilters builds the records the templates read, and WithMeta
 * makes attribute copies that the caller's arena owns.
 */
#include "go_service/names.h"

#include <set>

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "codegen/golang/types.h"
#include "codegen/naming.h"

namespace vantor::go_service {

namespace {

// Names the domain, persistence and factory files declare, import or use where a model's own
// name stands as a variable or receiver.
const std::set<std::string>& TakenNames() {
  // The set is built once, on the first call, and the same instance is returned after that.
  static const std::set<std::string> names = {"string",
                                              "nil",
                                              "true",
                                              "false",
                                              "error",
                                              "int64",
                                              "bool",
                                              "time",
                                              "fmt",
                                              "err",
                                              "tx",
                                              "query",
                                              "ormer",
                                              "orm",
                                              "domain",
                                              "models",
                                              "pg",
                                              "repository",
                                              "data",
                                              "ok",
                                              "value",
                                              "options",
                                              "transactionContext",
                                              "pgTransaction",
                                              "beegoTransaction",
                                              "beegoPersistent",
                                              "id",
                                              "new",
                                              "make",
                                              "append",
                                              "len",
                                              "count",
                                              "application",
                                              "tool_funs",
                                              "factory",
                                              "command",
                                              "service",
                                              "utils",
                                              "controller",
                                              "beego",
                                              "json"};
  return names;
}

}  // namespace

NameForms NameFormsOf(const std::string& name) {
  // A valid identifier outside the set is used unchanged; a taken name gets "_" appended, as in
  // "time" -> "time_".
  const bool free = codegen::golang::IsIdentifier(name) && !TakenNames().count(name);
  return {codegen::SnakeCase(name), name, codegen::CamelCase(name, true), free ? name : name + "_"};
}

void CheckModelName(const std::string& what, const std::string& name) {
  // A keyword or taken name still makes an identifier with "_" after it.
  if (!codegen::golang::IsIdentifier(name + "_")) {
    throw Error(what + " \"" + name + "\" 不能用作生成代码中的Go标识符，请修改描述中的名称");
  }
  // Even when the identifier check passes, an empty snake-case form or one starting with "_" would
  // give a file that Go ignores, so both are refused.
  const std::string file = codegen::SnakeCase(name);
  if (file.empty() || file[0] == '_') {
    throw Error(what + " \"" + name + "\" 生成的文件名 " + file +
                ".go 会被Go忽略，请修改描述中的名称");
  }
}

std::string DomainPackage(const std::string& parent_path) {
  // With a parent path, this is the segment after its last "/", or the whole path when it has no
  // "/" (npos + 1 is 0): "order" -> "order".
  if (parent_path.empty()) return "domain";
  return parent_path.substr(parent_path.rfind('/') + 1);
}

std::string DomainImportPath(const std::string& repository, const std::string& parent_path) {
  return repository + "/" + DomainFolder(parent_path);
}

namespace {

// Appends the path to `base`, turning "/" into "_" and doubling each "_", so distinct paths give
// distinct aliases: "a_b" -> "domain_a__b", while "a/b" -> "domain_a_b".
std::string Qualifier(const std::string& base, const std::string& parent_path) {
  if (parent_path.empty()) return base;
  std::string out = base + "_";
  for (char c : parent_path) {
    if (c == '/') {
      out += '_';
    } else {
      if (c == '_') out += '_';
      out += c;
    }
  }
  return out;
}

void CheckObject(const std::string& owner, const dsl::expr::Object& object,
                 std::set<const dsl::DataType*>& seen);

void CheckType(const std::string& owner, const std::string& member, const dsl::DataType* type,
               std::set<const dsl::DataType*>& seen) {
  // The shared `seen` set visits each type once, so a schema reached twice, or one that refers to
  // itself, ends the recursion. A null type is skipped.
  if (type == nullptr || !seen.insert(type).second) return;
  if (const auto* array = dynamic_cast<const dsl::expr::Array*>(type)) {
    if (array->ElemType) CheckType(owner, member, array->ElemType->Type, seen);
    return;
  }
  if (const auto* map = dynamic_cast<const dsl::expr::Map*>(type)) {
    if (map->KeyType) CheckType(owner, member, map->KeyType->Type, seen);
    if (map->ElemType) CheckType(owner, member, map->ElemType->Type, seen);
    return;
  }
  // A schema's own Go type name is checked first. Its members are then checked with the owner
  // "schema <name>", so an error inside a nested schema names that schema, not the outer one.
  if (const auto* user = dynamic_cast<const dsl::expr::CustomType*>(type)) {
    if (!codegen::golang::IsIdentifier(codegen::golang::Goify(user->Name(), true))) {
      throw Error(owner + " 的属性 " + member + " 的类型 schema \"" + user->Name() +
                  "\" 的名称不能用作Go类型名，请修改描述中的名称");
    }
    if (const dsl::expr::Object* object =
            user->Attribute() ? dsl::expr::AsObject(user->Attribute()->Type) : nullptr) {
      CheckObject("schema " + user->Name(), *object, seen);
    }
    return;
  }
  // An inline object keeps the current owner in messages.
  if (const auto* object = dynamic_cast<const dsl::expr::Object*>(type)) {
    CheckObject(owner, *object, seen);
  }
}

void CheckObject(const std::string& owner, const dsl::expr::Object& object,
                 std::set<const dsl::DataType*>& seen) {
  for (const dsl::expr::NamedAttributeExpr& m : object) {
    // Each member's field name is checked before the member's type is descended into, so the first
    // failing member in order is the one reported.
    if (!codegen::golang::IsIdentifier(codegen::golang::GoifyAtt(m.Attribute, m.Name, true))) {
      throw Error(owner + " 的属性 \"" + m.Name + "\" 的名称不能用作Go字段名，请修改描述中的名称");
    }
    if (m.Attribute) CheckType(owner, m.Name, m.Attribute->Type, seen);
  }
}

}  // namespace

std::string DomainQualifier(const std::string& parent_path) {
  return Qualifier("domain", parent_path);
}

codegen::golang::ImportSpec ImportAs(const std::string& qualifier, const std::string& path) {
  // An alias is written only when the qualifier differs from the path's last segment. For example,
  // "domain" for ".../pkg/domain" imports without an alias, while "domain_sales_east" gets one.
  return path.substr(path.rfind('/') + 1) == qualifier
             ? codegen::golang::SimpleImport(path)
             : codegen::golang::NewImport(qualifier, path);
}

std::string DomainServiceQualifier(const std::string& parent_path) {
  return Qualifier("service", parent_path);
}

std::string CleanParentPath(const std::string& parent_path) {
  return codegen::golang::CheckedPackagePath("領域模型父模块路径", parent_path);
}

void CheckGoNames(const dsl::expr::CustomType& schema) {
  std::set<const dsl::DataType*> seen;
  CheckType("schema " + schema.Name(), schema.Name(), &schema, seen);
}

void CheckGoNames(const std::string& owner, const dsl::expr::Object& object) {
  std::set<const dsl::DataType*> seen;
  CheckObject(owner, object, seen);
}

// This agrees with DomainImportPath: "sales/east" -> "pkg/domain/sales/east", which is imported as
// repository + "/pkg/domain/sales/east".
std::string DomainFolder(const std::string& parent_path) {
  return parent_path.empty() ? "pkg/domain" : "pkg/domain/" + parent_path;
}

// Walks the name one segment at a time. For the last segment find returns npos, and substr with
// npos - start takes the rest of the name. A segment not yet in converted_ is converted once and
// stored, so later calls only look it up. "a.b" becomes the conversion of "a", then ".", then that
// of "b".
std::string FieldPaths::Of(const std::string& dotted_name) {
  std::string path;
  size_t start = 0;
  while (true) {
    size_t dot = dotted_name.find('.', start);
    std::string segment = dotted_name.substr(start, dot - start);
    auto it = converted_.find(segment);
    if (it == converted_.end()) {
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
  // The reader makes every schema an object.
  if (object == nullptr) throw Fault("schema " + schema.Name() + " 不是对象类型，无法生成領域模型");
  return *object;
}

codegen::List QueryFilters(const dsl::expr::CustomType& schema,
                           std::string (*target)(const std::string& member)) {
  codegen::List filters;
  for (const dsl::expr::NamedAttributeExpr& m : SchemaObject(schema)) {
    const dsl::DataType* type = m.Attribute->Type;
    // Only kinds from BooleanKind through StringKind get a filter, which relies on those kinds
    // lying next to each other in the enum. Members with arrays, maps, objects or no type are
    // skipped.
    if (type == nullptr || type->Kind() < dsl::expr::BooleanKind ||
        type->Kind() > dsl::expr::StringKind) {
      continue;
    }
    codegen::Record r;
    r.Set("Key", codegen::CamelCase(m.Name, false)).Set("Target", target(m.Name));
    filters.emplace_back(std::move(r));
  }
  return filters;
}

dsl::expr::AttributeExpr* WithMeta(Arena& arena, const dsl::expr::AttributeExpr* att,
                                   dsl::expr::MetaExpr meta) {
  // The copy shares the Type pointer of `att`, and only Meta is replaced. The arena owns the copy,
  // so its lifetime follows the arena's.
  auto* copy = arena.New<dsl::expr::AttributeExpr>(*att);
  copy->Meta = std::move(meta);
  return copy;
}

}  // namespace vantor::go_service
