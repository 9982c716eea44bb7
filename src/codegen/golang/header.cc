/*
 * Builds the "source-header" section of a generated Go file. Header turns each ImportSpec into a
 * record of name, path and import-line text, and pairs that data with the template registered
 * here.
 */
#include "codegen/golang/header.h"

#include "codegen/template_registry.h"

namespace vantor::codegen::golang {
namespace {

// With no imports, only the package line follows the leading newline. Two or more imports open a
// parenthesised block, and a blank line ends any import block.
constexpr char kSourceHeader[] = R"(
package {{.Pkg}}
{{if .Imports}}import {{if gt (len .Imports) 1}}(
{{end}}{{range .Imports}}{{.Code}}
{{end}}{{if gt (len .Imports) 1}})
{{end}}
{{end}})";
VANTOR_BUILTIN_TEMPLATE(kSourceHeader, "go/source-header",
                        "every Go file's start: the package clause and the import block");

}  // namespace

SectionTemplate Header(const std::string& title, const std::string& pack,
                       const std::vector<ImportSpec>& imports) {
  List entries;
  for (const ImportSpec& spec : imports) {
    Record entry;
    entry.Set("Name", spec.Name).Set("Path", spec.Path).Set("Code", spec.Code());
    entries.emplace_back(std::move(entry));
  }
  Map data;
  data.entries["Title"] = title;
  data.entries["Pkg"] = pack;
  data.entries["Imports"] = std::move(entries);

  SectionTemplate section;
  section.Name = "source-header";
  section.Source = kSourceHeader;
  section.Data = std::move(data);
  return section;
}

}  // namespace vantor::codegen::golang
