/*
 * Maps the persistenceFramework option to its implementation, beego or pg. Any other name,
 * including an empty one, yields null.
 */
#include "korvo/domain/persistence.h"

#include "korvo/domain/beego/persistence.h"
#include "korvo/domain/pg/persistence.h"

namespace vantor::korvo::domain {

std::unique_ptr<Persistence> NewPersistence(const std::string& name, const Settings& settings) {
  if (name == "beego") return beego::NewPersistence(settings);
  if (name == "pg") return pg::NewPersistence(settings);
  return nullptr;
}

}  // namespace vantor::korvo::domain
