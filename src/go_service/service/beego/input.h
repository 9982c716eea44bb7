#pragma once
// pkg/application/<module>/command/<name>.go and .../query/<name>.go: the validated input struct
// of one service method, one field per leaf of its payload.
#include <string>

#include "base/arena.h"
#include "codegen/file.h"
#include "dsl/expr/root.h"

namespace vantor::go_service::service::beego {

// The input of a command method (kind "command") or a query method (kind "query").
struct InputData {
  std::string Kind;  // "command" or "query": the package and the type name suffix
  std::string SnakeCaseName;
  std::string FirstLowerName;
  std::string FirstUpperName;
  std::string Def;
  std::string DomainImportPath;  // arrays of schemas name the domain's types

  // The payload flattened and keyed by each leaf's innermost name (a later leaf of the same name
  // replaces an earlier one); json tags in lower camel case, required leaves tagged
  // valid:"Required", the others omitempty. Schemas are the domain's, qualified with "domain".
  void LoadFrom(const std::string& kind, const dsl::expr::MethodExpr& method,
                const dsl::expr::ProjectExpr& project, Arena& arena);
};

codegen::File InputFile(const InputData& data, const std::string& parent_module_name);

}  // namespace vantor::go_service::service::beego
