#pragma once
// Domain persistence on beego ORM (MySQL).
#include <memory>

#include "korvo/domain/persistence.h"

namespace vantor::korvo::domain::beego {

std::unique_ptr<Persistence> NewPersistence(const Settings& settings);

}  // namespace vantor::korvo::domain::beego
