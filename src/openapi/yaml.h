#pragma once
// The OpenAPI document's record tree written as YAML.
#include <string>

#include "openapi/json.h"

namespace vantor::openapi {

// One YAML document of `value`: object keys in the order the tree holds them, block style, text
// quoted wherever a YAML reader would otherwise take it for a number, boolean, null or date. A
// null value is written as the YAML null. Throws Error "openapi: ..." when the writer fails.
std::string ToYAML(const Json& value);

}  // namespace vantor::openapi
