#pragma once
// Reads "services": one folder per service with its service file ("service.yaml") and a
// "methods" folder of method files. A service joins the root with its first method.
#include <string>

#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::parser {

class ServiceParser : public dsl::Parser {
 public:
  ServiceParser(expr::RootExpr* root, std::string drume_dir)
      : root_(root), drume_dir_(std::move(drume_dir)) {}
  // Errors: "service:%s的每个method必须有一个name属性", "service:%s的每个method必须有一个type属性",
  // attribute entry errors unchanged, wrong shapes, listing and reading errors.
  void Parse() override;

 private:
  expr::RootExpr* root_;
  std::string drume_dir_;
};

}  // namespace vantor::dsl::parser
