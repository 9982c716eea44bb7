#pragma once
// conf/app.conf: the beego configuration of the generated service.
#include <optional>
#include <string>

#include "codegen/file.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"

namespace vantor::go_service::project::beego {

// `xsrf_key` is the project's own secret (a setting, fresh per project unless the user sets one).
codegen::File ConfFile(const dsl::expr::ProjectExpr& project, const std::string& xsrf_key);

// The key the configuration under `out_dir` holds already, when it holds a valid one: a project
// keeps its secret when it is generated again (a fresh key each time would make every
// regeneration differ).
std::optional<std::string> ExistingXsrfKey(const dsl::FileReader& files,
                                           const std::string& out_dir);

}  // namespace vantor::go_service::project::beego
