#pragma once
// Domain persistence on beego ORM (MySQL).
#include "go_service/domain/persistence.h"

namespace vantor::go_service::domain::beego {

const domain::Framework& Framework();

}  // namespace vantor::go_service::domain::beego
