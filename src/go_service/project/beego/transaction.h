#pragma once
// pkg/application/factory/transaction.go for beego ORM.
#include "codegen/file.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::beego {

codegen::File TransactionFactoryFile(const Settings& settings);

}  // namespace vantor::go_service::project::beego
