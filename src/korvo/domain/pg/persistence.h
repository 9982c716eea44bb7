#pragma once
// Domain persistence on go-pg (PostgreSQL), domain services included.
#include "korvo/domain/persistence.h"

namespace vantor::korvo::domain::pg {

const domain::Framework& Framework();

}  // namespace vantor::korvo::domain::pg
