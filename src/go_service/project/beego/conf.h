#pragma once
// conf/app.conf: the beego configuration of the generated service.
#include <string>

#include "codegen/file.h"
#include "dsl/expr/root.h"

namespace vantor::go_service::project::beego {

// `xsrf_key` is the project's own secret (a setting, fresh per project unless the user sets one).
codegen::File ConfFile(const dsl::expr::ProjectExpr& project, const std::string& xsrf_key);

}  // namespace vantor::go_service::project::beego
