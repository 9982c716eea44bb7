/*
 * Builds the template sections a Scala generator renders. Header fills the registered
 * source-header template with the package and a record per import. Section wraps any other source
 * with its data and the "ident" and "str" functions, which pass their one text argument through
 * Ident and StringContent.
 */
#include "codegen/scala/header.h"

#include "base/error.h"
#include "codegen/scala/naming.h"
#include "codegen/template_registry.h"

namespace vantor::codegen::scala {
namespace {

// Rendered for package p with imports a and b: "\npackage p\n", then "\n", then "\nimport a\n" and
// "\nimport b\n", then "\n"; with no imports, only the first part.
constexpr char kSourceHeader[] =
    "\npackage {{.Pkg}}\n{{if .Imports}}\n{{range .Imports}}\nimport {{.Code}}\n{{end}}\n{{end}}";
VANTOR_BUILTIN_TEMPLATE(kSourceHeader, "scala/source-header",
                        "every Scala file's start: the package clause and the imports");

// The one text argument of a template function.
const std::string& TextArg(const char* func, const List& args) {
  // Anything other than exactly one text argument ends in a Fault that names the function.
  const std::string* text = args.size() == 1 ? args[0].AsString() : nullptr;
  if (text == nullptr) throw Fault(std::string(func) + " takes one text argument");
  return *text;
}

const FuncMap& ScalaFuncs() {
  static const FuncMap funcs = {
      {"ident", [](const List& args) -> Value { return Ident(TextArg("ident", args)); }},
      {"str", [](const List& args) -> Value { return StringContent(TextArg("str", args)); }},
  };
  return funcs;
}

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
  // The header source calls no functions, so this section gets no FuncMap.
  SectionTemplate section;
  section.Name = "source-header";
  section.Source = kSourceHeader;
  section.Data = std::move(data);
  return section;
}

SectionTemplate Section(std::string name, std::string source, Value data) {
  SectionTemplate section;
  section.Name = std::move(name);
  section.Source = std::move(source);
  section.FuncMap = ScalaFuncs();
  section.Data = std::move(data);
  return section;
}

}  // namespace vantor::codegen::scala
