#pragma once
// The help endpoints: fixed lists of the values the description language and the generators
// accept, and lists read from one description folder. They share no state and take no lock.
#include <optional>
#include <string>
#include <vector>

namespace vantor::server {

struct FixedList {
  std::string path;
  std::string key;  // the one key of `data`
  std::vector<std::string> values;
};

// The seven fixed lists.
const std::vector<FixedList>& FixedLists();

enum class FolderList { kAttributes, kSchemas, kServices, kServiceMethods, kRouters };

struct FolderRoute {
  std::string path;
  FolderList list;
};

// The five description folder lists.
const std::vector<FolderRoute>& FolderRoutes();

// The envelope of a fixed list.
std::string ListFixed(const FixedList& list);

// The envelope of a folder list of the description folder drumes_path + drume_name (the headers
// X-Drumes-Path and X-Drume-Name); `service_name` is the query of the service methods list.
std::string ListFolder(FolderList list, const std::string& drumes_path,
                       const std::optional<std::string>& drume_name,
                       const std::optional<std::string>& service_name);

}  // namespace vantor::server
