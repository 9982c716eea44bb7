#pragma once
// Base of the parsers: each reads its part of one description folder into the model root.
#include <string>
#include <utility>

#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::parser {

class FolderParser : public dsl::Parser {
 public:
  // drume_dir: the description root followed directly by the folder's name.
  FolderParser(expr::RootExpr* root, std::string drume_dir)
      : root_(root), drume_dir_(std::move(drume_dir)) {}

 protected:
  expr::RootExpr* root_;
  std::string drume_dir_;
};

}  // namespace vantor::dsl::parser
