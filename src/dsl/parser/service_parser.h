#pragma once
// Reads "services": one folder per service with its service file ("service.yaml") and a
// "methods" folder of method files. A service joins the root with its first method.
#include "dsl/parser/folder_parser.h"

namespace vantor::dsl::parser {

class ServiceParser : public FolderParser {
 public:
  using FolderParser::FolderParser;
  // Errors: "service:%s的每个method必须有一个name属性", "service:%s的每个method必须有一个type属性",
  // attribute entry errors unchanged, wrong shapes, listing and reading errors.
  void Parse() override;
};

}  // namespace vantor::dsl::parser
