#pragma once
// The template language every section source is written in.
//
//   text                    copied unchanged; "{{- " drops the white space before an action,
//                           " -}}" the white space after it; "{{/* ... */}}" is a comment
//   {{ value }}             prints the value: text as is, integers in decimal, true/false,
//                           "<no value>" for a key absent from map data
//   . .Name .A.B            the current value and its fields or map keys
//   $ $.Name $x $x.Name     the top-level value and variables
//   {{ $x := value }}       declares a variable, visible to the end of the enclosing block
//   {{ $x = value }}        assigns to a declared variable
//   {{ if v }} {{ else if v }} {{ else }} {{ end }}
//   {{ range v }} {{ else }} {{ end }}         "." is each element of a list (or each value of a
//   {{ range $e := v }} {{ range $i, $e := v }} map, by key order); else runs on none
//   f a b, f (g a) b, a | f  function calls; "text" `raw` 42 true false nil as literals
//
// Built-in functions: len, not, and, or, eq, ne, lt, le, gt, ge. Functions of the FuncMap given
// to Parse replace a built-in of the same name.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/value.h"

namespace vantor::codegen {

namespace template_internal {
struct Tree;
}

class Template {
 public:
  // Throws vantor::Fault when the source does not parse or calls a function that is neither in
  // `funcs` nor built in.
  static Template Parse(const std::string& name, const std::string& source, const FuncMap& funcs);

  // Appends the output for `data` to `out`. Throws vantor::Error when the data does not fit the
  // template (a field a record lacks, a function that fails); what was written stays in `out`.
  // Data that does not fit a built-in template is the program's defect (Fault); `strict` is for
  // a user's template: every misfit is an Error, and a key absent from map data is one too.
  void Execute(const Value& data, std::string& out, bool strict = false) const;

  const std::string& name() const;

 private:
  friend class TemplateCache;
  Template() = default;
  static Template Bind(std::shared_ptr<const template_internal::Tree> tree, const FuncMap& funcs);

  std::shared_ptr<const template_internal::Tree> tree_;
  std::vector<TemplateFunc> funcs_;  // indexed like tree_->func_names
};

// Parses each distinct (name, source) pair once. Generators render the same section source for
// many files; the cache keeps the parsed form and only binds the functions anew on every Get, so
// sections that share a source but not their functions stay correct.
class TemplateCache {
 public:
  TemplateCache() = default;
  // A generation run's cache: every section it renders must be a registered built-in
  // (template_registry.h), and one that has an override in the folder `templates` (if not empty)
  // renders the override instead.
  static TemplateCache ForGeneration(std::string templates);

  // Same contract as Template::Parse.
  Template Get(const std::string& name, const std::string& source, const FuncMap& funcs);

  bool generation() const { return generation_; }
  const std::string& templates() const { return templates_; }
  // The text of an override file, read once a run; throws Error when it cannot be read.
  const std::string& OverrideText(const std::string& path);

 private:
  bool generation_ = false;
  std::string templates_;
  std::unordered_map<std::string, std::string> override_texts_;
  std::unordered_map<std::string, std::shared_ptr<const template_internal::Tree>> trees_;
};

}  // namespace vantor::codegen
