#pragma once
// Every built-in section template under its stable name FAMILY/SECTION (or FAMILY/KIND/SECTION
// where one family has two sources for one section). The names are a fixed set made here, never
// from input, so they can name the files of a template folder: DIR/NAME.tmpl overrides a built-in.
#include <string>
#include <vector>

namespace vantor::codegen {

struct TemplateEntry {
  std::string name;
  std::string description;  // one line
  std::string source;       // the built-in text
};

// A field the data of a template offers, as its built-in reads it: "Imports", "Imports[].Code".
struct TemplateField {
  std::string path;
  std::string kind;  // "list", "record" or "value"
};

// Registers a built-in where its source is defined; lives as long as the program.
class BuiltinTemplate {
 public:
  BuiltinTemplate(const char* name, const char* description, const char* source);
};
#define VANTOR_BUILTIN_TEMPLATE(source, name, description) \
  const ::vantor::codegen::BuiltinTemplate source##Builtin { name, description, source }

// Every registered built-in, by name.
const std::vector<const TemplateEntry*>& Templates();
const TemplateEntry* FindTemplate(const std::string& name);
// The built-in whose text is `source`, or null. Texts are unique: file kinds whose sections
// share a text use one template.
const TemplateEntry* BuiltinFor(const std::string& source);
// Whether `name` can be a registered name: lower-case words of [a-z0-9-] joined by "/".
bool IsTemplateName(const std::string& name);
// The fields the built-in reads from its data, in the order it first reads them.
std::vector<TemplateField> TemplateFields(const TemplateEntry& entry);

// The override of `entry` in the template folder `dir` when there is one, else "".
std::string OverridePath(const std::string& dir, const TemplateEntry& entry);

}  // namespace vantor::codegen
