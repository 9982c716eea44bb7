/*
 * Answers the help endpoints. Fixed lists are built once, on first use; all but the primitive
 * types come from the allowed values declared on generation commands' options. Folder lists read a
 * description folder through DiskFiles, answering folder names or file base names and skipping
 * names that start with ".". ListFolder checks its query and headers before any read. An Error
 * from reading answers 500.
 */
#include "server/help.h"

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "descriptions/path_name.h"
#include "dsl/engine/file_reader.h"
#include "server/envelope.h"
#include "server/generation.h"
#include "server/records.h"

namespace vantor::server {
namespace {

using nlohmann::json;
using Entries = std::vector<dsl::FileReader::Entry>;

// The part of a file name before its first ".". Names starting with "." (".keep") are not
// description files and are left out, as the description reader leaves them out.
bool BaseName(const std::string& name, std::string& base) {
  // Example: "order.yaml" gives "order", "a.b.yaml" gives "a", and a name without a dot is kept
  // whole because find returns npos.
  if (name.empty() || name[0] == '.') return false;
  base = name.substr(0, name.find('.'));
  return true;
}

// With folders set, folder names are listed whole; otherwise file base names. Two files sharing a
// base name ("order.yaml", "order.yml") list that base twice.
json Names(const Entries& entries, bool folders) {
  json names = json::array();
  std::string base;
  for (const dsl::FileReader::Entry& e : entries) {
    if (folders ? !e.is_folder : !e.is_file) continue;
    if (folders) {
      if (!e.name.empty() && e.name[0] != '.') names.push_back(e.name);
    } else if (BaseName(e.name, base)) {
      names.push_back(base);
    }
  }
  return names;
}

// One group per readable subfolder, then a last "common" group of the files directly in the
// folder. An Error listing the folder itself is not caught here and reaches ListFolder.
json AttributeGroups(const std::string& folder) {
  const dsl::FileReader& files = dsl::DiskFiles();
  const Entries entries = files.List(folder);
  json groups = json::array();
  for (const dsl::FileReader::Entry& e : entries) {
    if (!e.is_folder || e.name.empty() || e.name[0] == '.') continue;
    try {
      groups.push_back({{"groupName", e.name},
                        {"attributeNames", Names(files.List(folder + "/" + e.name), false)}});
    } catch (const Error&) {
      // An unreadable group is left out; the others still help.
    }
  }
  groups.push_back({{"groupName", "common"}, {"attributeNames", Names(entries, false)}});
  return groups;
}

// The values a command's option allows, as its declaration lists them.
std::vector<std::string> Allowed(const std::string& command, const std::string& key) {
  // The first route of the named command that declares the key wins.
  for (const GenerationRoute& route : GenerationRoutes()) {
    if (route.command->name != command) continue;
    if (const run::OptionSpec* option = route.command->FindOption(key)) return option->allowed;
  }
  // This throws during FixedLists' static initialization; the language then retries the
  // initialization on the next call.
  throw Fault("no route declares the option " + key + " of gen " + command);
}

}  // namespace

const std::vector<FixedList>& FixedLists() {
  static const std::vector<FixedList> lists = {
      {"/help/attribute/primitive-types",
       "primitiveTypes",
       {"boolean", "int", "int32", "int64", "uint", "uint32", "uint64", "float32", "float64",
        "string", "datetime", "bytes", "any"}},
      {"/help/domain/types", "domainTypes", Allowed("domain", "modelType")},
      {"/help/web-frameworks", "webFrameworks", Allowed("go-project", "webFramework")},
      {"/help/persistent-frameworks", "persistentFrameworks",
       Allowed("go-project", "persistenceFramework")},
      {"/help/mom-frameworks", "momFrameworks", Allowed("go-project", "momFramework")},
      {"/help/attribute/types", "attributeTypes",
       Allowed("drume-dsl-attribute", "attributeTypeKey")},
      {"/help/deploy-ways", "deployWays", Allowed("go-project", "deployWay")},
  };
  return lists;
}

const std::vector<FolderRoute>& FolderRoutes() {
  static const std::vector<FolderRoute> routes = {
      {"/help/attributes", FolderList::kAttributes},
      {"/help/schemas", FolderList::kSchemas},
      {"/help/services", FolderList::kServices},
      {"/help/service/methods", FolderList::kServiceMethods},
      {"/help/api/http/routers", FolderList::kRouters},
  };
  return routes;
}

// For example, {"code":0,"data":{"deployWays":[...]},"msg":"ok"}.
std::string ListFixed(const FixedList& list) { return ResponseData({{list.key, list.values}}); }

std::string ListFolder(FolderList list, const std::string& drumes_path,
                       const std::optional<std::string>& drume_name,
                       const std::optional<std::string>& service_name) {
  // The service name's presence is checked before the drume name, and its form after, only for the
  // methods list.
  if (list == FolderList::kServiceMethods && (!service_name || service_name->empty())) {
    return ResponseError(kInvalid, RequiredMessage("ServiceName"));
  }
  if (std::string m = CheckDrumeName(drume_name); !m.empty()) return ResponseError(kInvalid, m);
  if (list == FolderList::kServiceMethods) {
    try {
      // The service name is joined into a path below, so it must also be a single folder name.
      descriptions::CheckPathName("serviceName", *service_name);
    } catch (const Error& e) {
      return ResponseError(kInvalid, e.what());
    }
  }
  // No separator is added: "/drumes/" + "shop" gives "/drumes/shop", so drumes_path must end with
  // "/".
  const std::string folder = drumes_path + *drume_name;
  const dsl::FileReader& files = dsl::DiskFiles();
  try {
    switch (list) {
      case FolderList::kAttributes:
        return ResponseData({{"attributes", AttributeGroups(folder + "/attributes")}});
      case FolderList::kSchemas:
        return ResponseData({{"schemas", Names(files.List(folder + "/schemas"), false)}});
      case FolderList::kServices:
        return ResponseData({{"services", Names(files.List(folder + "/services"), true)}});
      case FolderList::kServiceMethods:
        return ResponseData(
            {{"methods",
              Names(files.List(folder + "/services/" + *service_name + "/methods"), false)}});
      case FolderList::kRouters:
        return ResponseData({{"routers", Names(files.List(folder + "/api/http"), false)}});
    }
  } catch (const Error& e) {
    return ResponseError(kFailed, e.what());
  }
  // Reached only when `list` holds a value the switch does not name.
  return ResponseError(kFailed, "unknown list");
}

}  // namespace vantor::server
