#pragma once
// Reads the schema files of "schemas": first every schema's name and description, so that any
// attribute may refer to any schema, then each schema's attributes and combines.
#include <string>

#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::parser {

class SchemaParser : public dsl::Parser {
 public:
  SchemaParser(expr::RootExpr* root, std::string drume_dir)
      : root_(root), drume_dir_(std::move(drume_dir)) {}
  // Errors: listing and reading errors, attribute entry errors (those of the entry's keys inside
  // "schema:%s error: %s"), combines that lead back to a schema being read.
  void Parse() override;

 private:
  expr::RootExpr* root_;
  std::string drume_dir_;
};

}  // namespace vantor::dsl::parser
