#pragma once
// Base of the parsers: each reads its part of one description folder into the model root.
#include <string>
#include <utility>

#include "dsl/engine/engine.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::parser {

class FolderParser : public dsl::Parser {
 public:
  // drume_dir: the description root followed directly by the folder's name, read through
  // `files`, which outlives the parser.
  FolderParser(expr::RootExpr* root, std::string drume_dir, const FileReader& files)
      : root_(root), drume_dir_(std::move(drume_dir)), files_(files) {}

 protected:
  expr::RootExpr* root_;
  std::string drume_dir_;
  const FileReader& files_;
};

}  // namespace vantor::dsl::parser
