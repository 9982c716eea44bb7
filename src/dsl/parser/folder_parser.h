#pragma once
// Base of the parsers: each reads its part of one description folder into the model root.
#include <string>
#include <utility>

#include "dsl/engine/engine.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"
#include "dsl/parser/read_report.h"

namespace vantor::dsl::parser {

class FolderParser : public dsl::Parser {
 public:
  // drume_dir: the description root followed directly by the folder's name, read through
  // `files`, which outlives the parser. With a report, problems are recorded there and reading
  // goes on; without one, the first problem is thrown.
  FolderParser(expr::RootExpr* root, std::string drume_dir, const FileReader& files,
               ReadReport* report = nullptr)
      : root_(root), drume_dir_(std::move(drume_dir)), files_(files), report_(report) {}

 protected:
  expr::RootExpr* root_;
  std::string drume_dir_;
  const FileReader& files_;
  ReadReport* report_;
};

}  // namespace vantor::dsl::parser
