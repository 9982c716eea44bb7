#pragma once
// Names the domain model files share: the three name forms of a model name, where the domain
// package of a parent path lives and how it is referred to.
#include <string>
#include <unordered_map>

#include "codegen/golang/import_spec.h"
#include "codegen/value.h"
#include "dsl/expr/attribute.h"

namespace vantor::go_service {

struct NameForms {
  std::string SnakeCaseName;   // user_info
  std::string FirstLowerName;  // the name as written: userInfo
  std::string FirstUpperName;  // UserInfo
  // The name where it is a variable or receiver: as written, or with "_" after it when it is a
  // keyword or a name the generated files use there (string, time, err, tx, query, domain, ...).
  std::string VarName;
};
NameForms NameFormsOf(const std::string& name);

// Throws Error naming `what` unless `name` can name a model: letters, digits and "_", not
// starting with a digit, and not making a file name that starts with "_" (Go skips such files).
void CheckModelName(const std::string& what, const std::string& name);

// The package clause and qualifier of the domain package of `parent_path`: its last "/" segment
// ("order/item" -> "item"), or "domain" without a parent path.
std::string DomainPackage(const std::string& parent_path);
// The import path of that package: repository + "/pkg/domain" [+ "/" + parent_path].
std::string DomainImportPath(const std::string& repository, const std::string& parent_path);
// How files outside the domain package name it: "domain" without a parent path, otherwise an
// alias of all its segments ("sales/east" -> "domain_sales_east", a "_" inside a segment doubled),
// so that two parent paths ending alike ("a/b", "c/b"), or a last segment named like another
// import of the file (pg, models, repository, fmt, orm), never clash.
std::string DomainQualifier(const std::string& parent_path);
// The import of `path` referred to as `qualifier`: no alias when that is its last segment.
codegen::golang::ImportSpec ImportAs(const std::string& qualifier, const std::string& path);
// The same for the domain services' package (DomainFolder + "/service"): "service" or
// "service_sales_east".
std::string DomainServiceQualifier(const std::string& parent_path);

// The parent path in its one cleaned form: empty segments dropped ("/a//b/" -> "a/b"); throws
// Error naming it when a segment cannot be a Go package name.
std::string CleanParentPath(const std::string& parent_path);

// Throws Error naming the schema and the member when a name in the schema cannot become Go:
// a member whose field name is no identifier, or a schema it uses whose type name is none.
// Nested schemas are checked once each.
void CheckGoNames(const dsl::expr::CustomType& schema);
// The same for the members of an object (a method's payload), `owner` naming it in messages.
void CheckGoNames(const std::string& owner, const dsl::expr::Object& object);
// The folder of domain files inside the project: "pkg/domain" [+ "/" + parent_path].
std::string DomainFolder(const std::string& parent_path);

// Go field paths of (possibly dotted) member names: "shippingAddress.city" ->
// "ShippingAddress.City", each segment named as the generated struct names its field. Deeply
// nested schemas repeat the same few segments thousands of times, so each is converted once.
class FieldPaths {
 public:
  std::string Of(const std::string& dotted_name);

 private:
  std::unordered_map<std::string, std::string> converted_;
};

// The top-level object of a schema's type (a Fault naming the schema when it has none).
const dsl::expr::Object& SchemaObject(const dsl::expr::CustomType& schema);

// The conditions a repository's Find applies: its query options are a list query's fields under
// their JSON names, so an option named like a member of the entity (an owner's id, a status)
// selects the rows whose member has that value. One record per top-level member of a boolean,
// number or text type: "Key", the option key (the member's name in lower camel case), and
// "Target", what `target` makes of the member's name (the framework's column or field).
codegen::List QueryFilters(const dsl::expr::CustomType& schema,
                           std::string (*target)(const std::string& member));

// A copy of `att` (type shared) with `meta` as its metadata. Generators tag copies instead of the
// model's attributes, which other members and schemas share.
dsl::expr::AttributeExpr* WithMeta(Arena& arena, const dsl::expr::AttributeExpr* att,
                                   dsl::expr::MetaExpr meta);

}  // namespace vantor::go_service
