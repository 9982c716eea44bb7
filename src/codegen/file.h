#pragma once
// A generated file: named template sections written one after another under a path relative to
// the output folder.
#include <sys/types.h>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "codegen/value.h"

namespace vantor::codegen {

class OutputFolder;
class TemplateCache;

struct SectionTemplate {
  std::string Name;
  std::string Source;
  codegen::FuncMap FuncMap;  // extra functions; an entry replaces a base one of the same name
  Value Data;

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
  // The mode a new file is created with, less the umask; a file holding a secret asks for less.
  mode_t CreateMode = 0666;

  // The file's own last step, chosen by the language it is written in: turns the whole text (an
  // appended file's old text followed by the rendered sections) into the text written, or throws
  // Error when that text is not valid. Nothing is written when it fails.
  using Finalizer = std::function<std::string(std::string content, const std::string& abs_path)>;
  Finalizer FinalizeFunc;

  // Builds the file's whole text and stages it in `out` (nothing is written before the run's
  // Commit); a skipped file stages nothing. A file without a finaliser is staged as rendered,
  // with a notice line printed when it is written.
  void Render(OutputFolder& out, TemplateCache* cache = nullptr) const;
  // The file alone into `dir`: its absolute path, or "" when it was skipped.
  std::string Render(const std::string& dir, std::ostream& notices,
                     TemplateCache* cache = nullptr) const;

  std::vector<const SectionTemplate*> Section(const std::string& name) const;

  // Whether the file grows by sections added to the text it already has (the factory functions,
  // the table list) instead of being written whole once.
  bool Appends() const { return !SkipExist && !IsTrunc; }
  // The text written over `prior` (the file's text before this run, or none): the prior text when
  // the file appends to it, then the rendered sections, finalised. `shown` names the file in
  // errors.
  std::string Text(const std::optional<std::string>& prior, const std::string& shown,
                   TemplateCache* cache) const;
  // The line printed when the file is written: a note that no formatter checked it, or "".
  std::string Notice(const std::string& shown) const;
};

// The base functions every section gets: "comment".
const codegen::FuncMap& TemplateFuncs();

}  // namespace vantor::codegen
