#pragma once
// pkg/application/factory/transaction.go for beego ORM.
#include "codegen/file.h"
#include "korvo/settings.h"

namespace vantor::korvo::project::beego {

codegen::File TransactionFactoryFile(const Settings& settings);

}  // namespace vantor::korvo::project::beego
