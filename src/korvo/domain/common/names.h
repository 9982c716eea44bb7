#pragma once
// Names the domain model files share: the three name forms of a model name, where the domain
// package of a parent path lives and how it is referred to.
#include <string>
#include <unordered_map>

#include "dsl/expr/attribute.h"

namespace vantor::korvo::domain::common {

struct NameForms {
  std::string SnakeCaseName;   // user_info
  std::string FirstLowerName;  // the name as written: userInfo
  std::string FirstUpperName;  // UserInfo
};
NameForms NameFormsOf(const std::string& name);

// The package clause and qualifier of the domain package of `parent_path`: its last "/" segment
// ("order/item" -> "item"), or "domain" without a parent path.
std::string DomainPackage(const std::string& parent_path);
// The import path of that package: repository + "/pkg/domain" [+ "/" + parent_path].
std::string DomainImportPath(const std::string& repository, const std::string& parent_path);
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

// The top-level object of a schema's type; throws Error naming the schema when it has none.
const dsl::expr::Object& SchemaObject(const dsl::expr::CustomType& schema);

// A copy of `att` (type shared) with `meta` as its metadata. Generators tag copies instead of the
// model's attributes, which other members and schemas share.
dsl::expr::AttributeExpr* WithMeta(Arena& arena, const dsl::expr::AttributeExpr* att,
                                   dsl::expr::MetaExpr meta);

}  // namespace vantor::korvo::domain::common
