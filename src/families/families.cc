/*
 * Returns the four families from one function-local static list, which is built on the first call
 * and then shared by every caller.
 */
#include "families/families.h"

#include "descriptions/commands.h"
#include "go_service/commands.h"
#include "openapi/commands.h"
#include "scala_service/commands.h"

namespace vantor::families {

const std::vector<const run::FamilySpec*>& All() {
  static const std::vector<const run::FamilySpec*> all = {
      &descriptions::Family(), &go_service::Family(), &scala_service::Family(), &openapi::Family()};
  return all;
}

}  // namespace vantor::families
