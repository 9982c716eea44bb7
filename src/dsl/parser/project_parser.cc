/*
 * Reads the project description file and decodes its metadata into the root's project expression.
 * Parse reads the file first, then checks its kind and decodes it. Each step's failure is rethrown
 * with its own prefix, falling back to the folder or the file path when the error has no position.
 * Decode fills every text field with the key's text, or an empty string, and creates the contact,
 * license and docs objects only for keys that are present.
 */
#include "dsl/parser/project_parser.h"

#include "base/error.h"
#include "dsl/parser/description_file.h"

namespace vantor::dsl::parser {
namespace {

std::string TextOf(const DocNode& map, const char* key) {
  // An absent key, or one without scalar text, yields an empty string rather than an error.
  return map.Get(key).ScalarText().value_or("");
}

expr::ProjectExpr* Decode(Arena& arena, const DocNode& meta, ReadReport* report) {
  WarnUnknownKeys(
      report, meta,
      {"name", "title", "description", "version", "repository", "contact", "license", "docs"});
  auto* p = arena.New<expr::ProjectExpr>();
  p->Name = TextOf(meta, "name");
  if (report != nullptr) {
    // Recorded even when "name" is absent, as the position the absent node reports; the project
    // expression is placed there too.
    report->project_name = meta.Get("name").Where();
    report->places.emplace(p, *report->project_name);
  }
  p->Title = TextOf(meta, "title");
  p->Description = TextOf(meta, "description");
  p->Version = TextOf(meta, "version");
  p->Repository = TextOf(meta, "repository");
  if (DocNode c = meta.Get("contact"); c.Present()) {
    WarnUnknownKeys(report, c, {"name", "email", "home"});
    p->Contact = arena.New<expr::ContactExpr>();
    p->Contact->Name = TextOf(c, "name");
    p->Contact->Email = TextOf(c, "email");
    p->Contact->Home = TextOf(c, "home");
    // Only the contact gets a place; the license and docs are not placed.
    if (report != nullptr) report->places.emplace(p->Contact, c.Where());
  }
  if (DocNode l = meta.Get("license"); l.Present()) {
    WarnUnknownKeys(report, l, {"name", "url"});
    p->License = arena.New<expr::LicenseExpr>();
    p->License->Name = TextOf(l, "name");
    p->License->URL = TextOf(l, "url");
  }
  if (DocNode d = meta.Get("docs"); d.Present()) {
    WarnUnknownKeys(report, d, {"description", "url"});
    p->Docs = arena.New<expr::DocsExpr>();
    p->Docs->Description = TextOf(d, "description");
    p->Docs->URL = TextOf(d, "url");
  }
  return p;
}

}  // namespace

void ProjectParser::Parse() {
  DescriptionFile file;
  try {
    file = ReadDescriptionFile(files_, drume_dir_, "project");
  } catch (const Error& e) {
    // A read failure without a position is placed at the description folder, because no file was
    // read.
    throw Error(std::string("Fatal error config filefuns: ") + e.what() + " \n",
                e.where().value_or(Position{drume_dir_}));
  }
  try {
    CheckDocument(report_, file, "Project");
    // The project and its parts are allocated in the root's arena.
    root_->Project = Decode(root_->arena(), file.Metadata(), report_);
  } catch (const Error& e) {
    throw Error(std::string("unable to decode into struct: ") + e.what() + " \n",
                e.where().value_or(Position{file.path}));
  }
}

}  // namespace vantor::dsl::parser
