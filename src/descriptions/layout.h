#pragma once
// The layout every description folder must have before anything is written into it.
#include <string>

#include "dsl/engine/file_reader.h"

namespace vantor::descriptions {

// Checks, in the order the reader reads them, that the description folder `drume_dir` has its
// project file and the folders "schemas", "services" and "api/http". Throws vantor::Error with
// the reader's own message for the first one missing. The content of the files is not read.
void CheckLayout(const std::string& drume_dir, const dsl::FileReader& files);

}  // namespace vantor::descriptions
