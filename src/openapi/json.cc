/*
 * Orders the keys of JSON records. SortKeys rebuilds objects recursively in std::map order, while
 * arrays keep their own order.
 */
#include "openapi/json.h"

#include <map>

namespace vantor::openapi {

Json SortKeys(const Json& value) {
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& item : value) out.push_back(SortKeys(item));
    return out;
  }
  if (!value.is_object()) return value;
  std::map<std::string, const Json*> sorted;
  for (const auto& [key, item] : value.items()) sorted[key] = &item;
  Json out = Json::object();
  for (const auto& [key, item] : sorted) out[key] = SortKeys(*item);
  return out;
}

Json WithExtensions(Json record, const ExtensionMap& extensions) {
  if (extensions.empty()) return record;
  // Extensions overwrite keys of the same name, then the whole record, nested values included, is
  // sorted.
  for (const auto& [key, value] : extensions) record[key] = value;
  return SortKeys(record);
}

}  // namespace vantor::openapi
