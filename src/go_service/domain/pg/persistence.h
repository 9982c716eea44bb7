#pragma once
// Domain persistence on go-pg (PostgreSQL), domain services included.
#include "go_service/domain/persistence.h"

namespace vantor::go_service::domain::pg {

const domain::Framework& Framework();

}  // namespace vantor::go_service::domain::pg
