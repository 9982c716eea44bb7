#pragma once
// main.go: the program entry of the generated service.
#include "codegen/file.h"

namespace vantor::korvo::project::common {

codegen::File MainFile();

}  // namespace vantor::korvo::project::common
