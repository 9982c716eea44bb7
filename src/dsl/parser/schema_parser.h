#pragma once
// Reads the schema files of "schemas": first every schema's name and description, so that any
// attribute may refer to any schema, then each schema's attributes and combines.
#include "dsl/parser/folder_parser.h"

namespace vantor::dsl::parser {

class SchemaParser : public FolderParser {
 public:
  using FolderParser::FolderParser;
  // Errors: listing and reading errors, attribute entry errors (those of the entry's keys inside
  // "schema:%s error: %s"), combines that lead back to a schema being read.
  void Parse() override;
};

}  // namespace vantor::dsl::parser
