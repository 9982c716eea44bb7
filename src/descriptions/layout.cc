#include "descriptions/layout.h"

#include "dsl/expr/root.h"
#include "dsl/parser/description_file.h"
#include "dsl/parser/project_parser.h"

namespace vantor::descriptions {

void CheckLayout(const std::string& drume_dir, const dsl::FileReader& files) {
  if (dsl::parser::FindDescriptionFile(files, drume_dir, "project").empty()) {
    // Let the project parser fail as it would in a full read; it only runs when the file is
    // missing, so a project file's content is never judged here.
    dsl::expr::RootExpr scratch;
    dsl::parser::ProjectParser(&scratch, drume_dir, files).Parse();
  }
  for (const char* folder : {"/schemas", "/services", "/api/http"}) {
    dsl::parser::ListFolder(files, drume_dir + folder);
  }
}

}  // namespace vantor::descriptions
