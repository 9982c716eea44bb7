#pragma once
// The record tree every part of the OpenAPI document is written to before it becomes YAML: JSON
// values whose objects keep the order keys were added in.
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace vantor::openapi {

using Json = nlohmann::ordered_json;

// "x-" keys and their values, added to a record when it is written; empty means none.
using ExtensionMap = std::map<std::string, Json>;

// The value with the keys of every object in it sorted.
Json SortKeys(const Json& value);

// A record written with extensions becomes a plain map: the extensions join its keys and every
// key in it, and below it, comes out sorted. Without extensions the record keeps its key order.
Json WithExtensions(Json record, const ExtensionMap& extensions);

}  // namespace vantor::openapi
