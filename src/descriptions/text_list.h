#pragma once
#include <string>
#include <vector>

#include "codegen/value.h"

namespace vantor::descriptions {

// A list of texts as template data.
inline codegen::List TextList(const std::vector<std::string>& texts) {
  return codegen::List(texts.begin(), texts.end());
}

}  // namespace vantor::descriptions
