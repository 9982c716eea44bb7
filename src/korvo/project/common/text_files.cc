/*
 * Builds the project's README.md from a one-line title template and its .gitignore from fixed
 * text, both as plain text files rendered through named sections.
 */
#include "korvo/project/common/text_files.h"

#include "korvo/files.h"

namespace vantor::korvo::project::common {
namespace {

constexpr char kReadmeTitle[] = "#{{.title}}";

constexpr char kGitIgnoreContent[] =
    R"(# Compiled Object codefiles, Static and Dynamic libs (Shared Objects)
*.o
*.a
*.so

# Folders
_obj
_test

# Architecture specific extensions/prefixes
*.[568vq]
[568vq].out

*.cgo1.go
*.cgo2.c
_cgo_defun.c
_cgo_gotypes.go
_cgo_export.*

_testmain.go

*.exe
*.test
.log
.idea)";

}  // namespace

codegen::File ReadmeFile(const dsl::expr::ProjectExpr& project) {
  codegen::Map data;
  // The key must match the template's .title; the project name is inserted as it stands.
  data.entries["title"] = project.Name;
  return TextFile("README.md", {Section("readme-title", kReadmeTitle, std::move(data))});
}

codegen::File GitIgnoreFile() {
  return TextFile(".gitignore", {Section("git-ignore-content", kGitIgnoreContent)});
}

}  // namespace vantor::korvo::project::common
