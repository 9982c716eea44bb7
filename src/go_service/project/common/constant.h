#pragma once
// The constants package: service name and log level, Kafka hosts, MySQL connection. Every
// constant can be replaced by an environment variable of the same name at start-up.
#include "codegen/file.h"
#include "dsl/expr/root.h"

namespace vantor::go_service::project::common {

// pkg/constant/common.go
codegen::File ConstantFile(const dsl::expr::ProjectExpr& project);
// pkg/constant/kafka.go
codegen::File MomConstantFile(const dsl::expr::ProjectExpr& project);
// pkg/constant/mysql.go
codegen::File MysqlConstantFile(const dsl::expr::ProjectExpr& project);

}  // namespace vantor::go_service::project::common
