#pragma once
// Reads the schema files of "schemas": first every schema's name and description, so that any
// attribute may refer to any schema, then each schema's attributes and combines.
#include <cstddef>
#include <vector>

#include "dsl/expr/types.h"
#include "dsl/parser/folder_parser.h"

namespace vantor::dsl::parser {

// How deep schemas may nest one another (through members, list elements and map values) or
// combine one another. Every walk of the model stays far inside its stack at this depth.
inline constexpr size_t kMaxSchemaNesting = 20000;

// How many members combining may copy in all, over every schema of a folder: a long chain of
// schemas each combining the next copies the whole rest of the chain into each, which grows with
// the square of its length.
inline constexpr size_t kMaxCombinedMembers = 1000000;

// Throws Error naming the chain when a schema nests others more than `limit` levels deep.
// Recursive schemas (a schema reached again on its own chain) do not count as deeper.
void CheckSchemaNesting(const std::vector<expr::CustomType*>& schemas, size_t limit);

class SchemaParser : public FolderParser {
 public:
  using FolderParser::FolderParser;
  // Errors: listing and reading errors, attribute entry errors (those of the entry's keys inside
  // "schema:%s error: %s"), combines that lead back to a schema being read.
  void Parse() override;
};

}  // namespace vantor::dsl::parser
