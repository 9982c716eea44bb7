#pragma once
// main.go: the program entry of the generated service, and what it starts.
#include <string>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/technology.h"

namespace vantor::go_service::project::common {

// What the project was generated with, as far as start-up goes.
struct MainOptions {
  PersistenceFramework persistence = PersistenceFramework::kNone;
  bool web = false;       // the beego web start-up and server
  bool consumer = false;  // the sarama consumer port
};

codegen::File MainFile(const dsl::expr::ProjectExpr& project, const MainOptions& options);

}  // namespace vantor::go_service::project::common
