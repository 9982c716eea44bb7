#pragma once
// Domain persistence on beego ORM (MySQL).
#include "korvo/domain/persistence.h"

namespace vantor::korvo::domain::beego {

const domain::Framework& Framework();

}  // namespace vantor::korvo::domain::beego
