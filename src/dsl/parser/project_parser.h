#pragma once
// Reads the project file (base name "project") of the description folder into the root's project.
#include <string>

#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::parser {

class ProjectParser : public dsl::Parser {
 public:
  ProjectParser(expr::RootExpr* root, std::string drume_dir)
      : root_(root), drume_dir_(std::move(drume_dir)) {}
  // Errors: "Fatal error config filefuns: %s \n" (file missing or unreadable),
  // "unable to decode into struct: %v \n" (metadata of the wrong shape).
  void Parse() override;

 private:
  expr::RootExpr* root_;
  std::string drume_dir_;
};

}  // namespace vantor::dsl::parser
