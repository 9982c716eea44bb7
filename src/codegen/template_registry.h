#pragma once
// Every built-in section template under its stable name FAMILY/SECTION, SECTION being the name the
// generators give the section it renders (FAMILY/KIND/SECTION where two file kinds of one family
// have different texts for a section of the same name). The names are a fixed set made here, never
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
  std::string note;  // what it holds (NoteFor), "" when no note is written for it
};

// A line on what a field of the built-ins' data holds. scope is "" (every template), "FAMILY/"
// (every template of a family) or one template's name; the narrowest scope of a path wins.
struct FieldNote {
  std::string scope;
  std::string path;
  std::string note;
};
const std::vector<FieldNote>& FieldNotes();
// The note of the field `path` of the template named `name`, or "".
std::string NoteFor(const std::string& name, const std::string& path);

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
// The section `entry` renders: the last part of its name. A generation refuses a section named
// otherwise, so the name a user overrides is the one errors and the generators use.
std::string SectionName(const TemplateEntry& entry);
// Whether `name` can be a registered name: lower-case words of [a-z0-9-] joined by "/".
bool IsTemplateName(const std::string& name);
// The fields the built-in reads from its data, in the order it first reads them, with their notes.
std::vector<TemplateField> TemplateFields(const TemplateEntry& entry);

// The override of `entry` in the template folder `dir` when there is one, else "".
std::string OverridePath(const std::string& dir, const TemplateEntry& entry);

// The ".tmpl" files of the template folder `dir` that name no built-in (a misspelt name, or one
// a newer vantor renamed): no run uses them, and nothing else would say so. Sorted; folders and
// files whose names begin with "." (the export's own) are passed over.
std::vector<std::string> UnusedOverrides(const std::string& dir);

}  // namespace vantor::codegen
