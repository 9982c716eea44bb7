#pragma once
// The project's read-me and ignore list.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/project/common/main_file.h"

namespace vantor::go_service::project::common {

// README.md: "#" and the project name, then how to build and run the service and the
// environment variables it reads.
codegen::File ReadmeFile(const dsl::expr::ProjectExpr& project, const MainOptions& options);
// .gitignore: a fixed list of patterns.
codegen::File GitIgnoreFile();

}  // namespace vantor::go_service::project::common
