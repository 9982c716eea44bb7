#pragma once
// A generated file: named template sections written one after another under a path relative to
// the output folder.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "codegen/value.h"

namespace vantor::codegen {

class TemplateCache;

// An import a Go section needs: alias (may be empty) and path.
struct ImportSpec {
  std::string Name;
  std::string Path;
  // The import line text: "\"path\"" or "alias \"path\"".
  std::string Code() const { return Name.empty() ? "\"" + Path + "\"" : Name + " \"" + Path + "\""; }
  bool operator==(const ImportSpec&) const = default;
};
inline ImportSpec SimpleImport(std::string path) { return {"", std::move(path)}; }
inline ImportSpec NewImport(std::string name, std::string path) {
  return {std::move(name), std::move(path)};
}

struct SectionTemplate {
  std::string Name;
  std::string Source;
  codegen::FuncMap FuncMap;  // extra functions; an entry replaces a base one of the same name
  Value Data;
  // Go files only: imports this section's code uses. When the section is appended to an existing
  // file they are merged into its import block; unused ones are dropped by the formatter.
  std::vector<ImportSpec> Imports;

  // Executes the template on Data and appends the text to `out`. A template that does not parse
  // throws Fault; an execution error throws Error (text produced before it stays in `out`).
  // With a cache, a source already parsed in this run is not parsed again.
  void Write(std::string& out, TemplateCache* cache = nullptr) const;
};

struct File {
  std::vector<SectionTemplate> SectionTemplates;
  std::string RelativePath;  // "/"-separated, inside the output folder
  bool SkipExist = false;    // leave an existing file untouched
  bool IsTrunc = false;      // replace an existing file instead of appending to it
  std::function<void(const std::string& abs_path)> FinalizeFunc;

  // Writes the file under `dir` and returns its absolute path, or "" when it was skipped.
  // Files without a formatter get a notice line on `notices`.
  std::string Render(const std::string& dir, std::ostream& notices,
                     TemplateCache* cache = nullptr) const;

  std::vector<const SectionTemplate*> Section(const std::string& name) const;
};

// The base functions every section gets: "comment".
const codegen::FuncMap& TemplateFuncs();

}  // namespace vantor::codegen
