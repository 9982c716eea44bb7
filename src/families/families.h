#pragma once
// Every family of generators. The command line adds their sub-commands and the REST service
// serves their routes from this one list; adding a family is adding it here.
#include <vector>

#include "run/family.h"

namespace vantor::families {

// In the order the command line adds them.
const std::vector<const run::FamilySpec*>& All();

}  // namespace vantor::families
