#pragma once
// What a family's generators refuse because of the description folder, checked before any run:
// each check concerns one element of the model (a schema, service, method, HTTP service, endpoint,
// the project or its contact) and throws the Error the generator would throw for it. A generator
// calls the same functions on the elements it writes; `vantor validate` runs every check of every
// family over the whole model and reports each Error where its element is written.
#include <functional>
#include <vector>

#include "dsl/engine/engine.h"

namespace vantor::run {

struct ModelCheck {
  const dsl::Expression* subject;
  std::function<void()> check;
};

using ModelChecks = std::vector<ModelCheck>;

}  // namespace vantor::run
