#pragma once
// Domain persistence on go-pg (PostgreSQL), domain services included.
#include <memory>

#include "korvo/domain/persistence.h"

namespace vantor::korvo::domain::pg {

std::unique_ptr<Persistence> NewPersistence(const Settings& settings);

}  // namespace vantor::korvo::domain::pg
