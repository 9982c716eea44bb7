#pragma once
// The shape every file of the Scala family shares.
#include <string>
#include <vector>

#include "codegen/file.h"

namespace vantor::scala_service::common {

// A Scala file at `path`, written only when absent: the source header (package `pack`, the
// imports in order) then one section `name` of `source` over `data`.
codegen::File ScalaFile(const std::string& path, const std::string& pack,
                        const std::vector<std::string>& imports, const std::string& name,
                        const std::string& source, codegen::Value data);

}  // namespace vantor::scala_service::common
