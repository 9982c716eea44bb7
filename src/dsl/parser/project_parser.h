#pragma once
// Reads the project file (base name "project") of the description folder into the root's project.
#include "dsl/parser/folder_parser.h"

namespace vantor::dsl::parser {

class ProjectParser : public FolderParser {
 public:
  using FolderParser::FolderParser;
  // Errors: "Fatal error config filefuns: %s \n" (file missing or unreadable),
  // "unable to decode into struct: %v \n" (metadata of the wrong shape).
  void Parse() override;
};

}  // namespace vantor::dsl::parser
