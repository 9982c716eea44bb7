/*
 * Renders generated files from their template sections. Each section executes its template with
 * the base functions plus its own, through an optional per-run parse cache. In a generation run a
 * section must render a registered built-in whose section name equals its own, and an override
 * file from the user's templates folder replaces the built-in text. File::Text joins the prior
 * text, the rendered sections and the finaliser's step, and Render stages that result in an
 * OutputFolder whose Commit writes it.
 */
#include "codegen/file.h"

#include <ostream>

#include "base/error.h"
#include "codegen/naming.h"
#include "codegen/output_folder.h"
#include "codegen/template.h"
#include "codegen/template_registry.h"

namespace vantor::codegen {

namespace {

FuncMap MakeBaseFuncs() {
  FuncMap m;
  // `comment` takes any number of arguments, all text; one non-text argument throws Error.
  m["comment"] = [](const List& args) -> Value {
    std::vector<std::string> elems;
    for (const Value& a : args) {
      if (const std::string* s = a.AsString()) {
        elems.push_back(*s);
      } else {
        throw Error("comment: 参数必须是文本");
      }
    }
    return Value(Comment(elems));
  };
  return m;
}

}  // namespace

const FuncMap& TemplateFuncs() {
  // Built once, on first use, and shared by every section.
  static const FuncMap base = MakeBaseFuncs();
  return base;
}

void SectionTemplate::Write(std::string& out, TemplateCache* cache) const {
  const codegen::FuncMap* funcs = &TemplateFuncs();
  codegen::FuncMap merged;
  // The base map is copied only when the section brings its own functions; those replace base
  // entries of the same name.
  if (!FuncMap.empty()) {
    merged = TemplateFuncs();
    for (const auto& [k, f] : FuncMap) merged[k] = f;
    funcs = &merged;
  }
  // In a generation run the built-in is found by the section's source text, so a section must
  // carry a registered text verbatim.
  if (cache != nullptr && cache->generation()) {
    const TemplateEntry* entry = BuiltinFor(Source);
    if (entry == nullptr) throw Fault("section " + Name + " is not a registered template");
    // A mismatch between the section's name and the built-in's section name is the program's
    // defect, hence Fault.
    if (SectionName(*entry) != Name) {
      throw Fault("section " + Name + " renders the built-in " + entry->name + ", named otherwise");
    }
    // An empty path means the templates folder holds no override for this built-in.
    if (std::string path = OverridePath(cache->templates(), *entry); !path.empty()) {
      const std::string& text = cache->OverrideText(path);
      // The user's text: what fails to parse or bind is the user's to mend, named by its file.
      std::optional<Template> t;
      try {
        t.emplace(cache->Get(path, text, *funcs));
      } catch (const Fault& f) {
        // A parse or bind failure in the user's file is rethrown as Error, which the user is meant
        // to mend.
        throw Error(f.what());
      }
      // Overrides execute strictly, unlike the built-ins below.
      t->Execute(Data, out, /*strict=*/true);
      return;
    }
  }
  if (cache != nullptr) {
    // Cached by the section's Name, so a later section of the same name reuses that parse.
    cache->Get(Name, Source, *funcs).Execute(Data, out);
  } else {
    Template::Parse(Name, Source, *funcs).Execute(Data, out);
  }
}

std::vector<const SectionTemplate*> File::Section(const std::string& name) const {
  std::vector<const SectionTemplate*> found;
  for (const auto& s : SectionTemplates) {
    if (s.Name == name) found.push_back(&s);
  }
  return found;
}

std::string File::Text(const std::optional<std::string>& prior, const std::string& shown,
                       TemplateCache* cache) const {
  // The whole new content: old text plus the appended sections, finalised as one text.
  std::string content;
  // Prior text is kept only for an appending file: prior "old\n" and a section "new\n" give
  // "old\nnew\n"; with IsTrunc or no prior file the text starts empty.
  if (prior && !IsTrunc) content = *prior;
  for (const auto& section : SectionTemplates) section.Write(content, cache);
  if (FinalizeFunc) content = FinalizeFunc(std::move(content), shown);
  return content;
}

std::string File::Notice(const std::string& shown) const {
  // A finaliser means the file was checked, so no notice is printed.
  return FinalizeFunc ? "" : "没有可用于此文件:" + shown + "的代码格式化工具\n";
}

void File::Render(OutputFolder& out, TemplateCache* cache) const {
  const OutputFolder::Target target = out.Resolve(RelativePath);
  std::optional<std::string> current = out.Current(target);
  // A SkipExist file that already exists is neither rendered nor staged.
  if (SkipExist && current) return;
  out.Stage(target, Text(current, target.shown, cache), Notice(target.shown), SkipExist,
            CreateMode);
}

std::string File::Render(const std::string& dir, std::ostream& notices,
                         TemplateCache* cache) const {
  OutputFolder out(dir);
  Render(out, cache);
  std::vector<std::string> written = out.Commit(notices);
  // Only this one file is staged, so the first written path is its own; nothing written means it
  // was skipped.
  return written.empty() ? "" : written.front();
}

}  // namespace vantor::codegen
