#pragma once
// The project's read-me and ignore list.
#include "codegen/file.h"
#include "dsl/expr/root.h"

namespace vantor::korvo::project::common {

// README.md: "#" and the project name, no line break.
codegen::File ReadmeFile(const dsl::expr::ProjectExpr& project);
// .gitignore: a fixed list of patterns.
codegen::File GitIgnoreFile();

}  // namespace vantor::korvo::project::common
