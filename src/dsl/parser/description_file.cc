#include "dsl/parser/description_file.h"

#include <algorithm>

#include "dsl/engine/error.h"

namespace vantor::dsl::parser {
namespace {

std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool IsReadable(const std::string& ext) { return ext == "yaml" || ext == "yml" || ext == "json"; }

// Reads and parses the file that locating base in folder found ("" when none).
DescriptionFile ParseFound(const FileReader& files, const std::string& folder,
                           const std::string& base, const std::string& path) {
  if (path.empty()) {
    throw Error("description file \"" + base + "\" not found in folder \"" + folder + "\"");
  }
  if (!IsReadable(Extension(path))) {
    throw Error("description file \"" + path + "\": the " + Extension(path) +
                " format is not supported; write description files in YAML");
  }
  std::optional<std::string> read;
  try {
    read = files.Read(path);
  } catch (const Error& e) {
    throw Error("cannot read description file \"" + path + "\": " + e.what());
  }
  if (!read) {
    throw Error("description file \"" + base + "\" not found in folder \"" + folder + "\"");
  }
  const std::string& text = *read;
  try {
    return DescriptionFile{path, YAML::Load(text)};
  } catch (const YAML::Exception& e) {
    throw Error("description file \"" + path + "\" is not valid YAML: line " +
                std::to_string(e.mark.line + 1) + ", column " + std::to_string(e.mark.column + 1) +
                ": " + e.msg);
  }
}

}  // namespace

std::string FindDescriptionFile(const FileReader& files, const std::string& folder,
                                const std::string& base) {
  for (const char* ext : kDescriptionExtensions) {
    std::string path = folder + "/" + base + "." + ext;
    if (files.IsFile(path)) return path;
  }
  return "";
}

std::string BaseName(const std::string& entry_name) {
  return entry_name.substr(0, entry_name.find('.'));
}

bool IsDescriptionFileName(const std::string& entry_name) {
  if (entry_name.find('.') == std::string::npos) return false;
  std::string ext = Extension(entry_name);
  return std::any_of(std::begin(kDescriptionExtensions), std::end(kDescriptionExtensions),
                     [&](const char* e) { return ext == e; });
}

DescriptionFile ReadDescriptionFile(const FileReader& files, const std::string& folder,
                                    const std::string& base) {
  return ParseFound(files, folder, base, FindDescriptionFile(files, folder, base));
}

std::vector<FolderEntry> ListFolder(const FileReader& files, const std::string& folder) {
  std::vector<FolderEntry> entries;
  for (const FileReader::Entry& e : files.List(folder)) {
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.is_folder || IsDescriptionFileName(e.name)) {
      entries.push_back({e.name, e.is_folder, e.is_file});
    }
  }
  return entries;
}

std::string DescriptionReader::Find(const std::string& folder, const std::string& base) {
  // The cached listing answers without a file-system call per extension. A base that the listing
  // cannot hold (empty, hidden or with a path in it) is looked up on disk.
  if (base.empty() || base[0] == '.' || base.find('/') != std::string::npos) {
    return FindDescriptionFile(files_, folder, base);
  }
  const std::vector<FolderEntry>* entries = nullptr;
  try {
    entries = &List(folder);
  } catch (const Error&) {
    return "";  // an unlistable folder holds no file
  }
  for (const char* ext : kDescriptionExtensions) {
    std::string name = base + "." + ext;
    auto it =
        std::lower_bound(entries->begin(), entries->end(), name,
                         [](const FolderEntry& e, const std::string& n) { return e.name < n; });
    if (it != entries->end() && it->name == name && it->is_file) return folder + "/" + name;
  }
  return "";
}

const DescriptionFile& DescriptionReader::Read(const std::string& folder, const std::string& base) {
  auto& slot = parsed_[folder + "/" + base];
  if (!slot) {
    slot = std::make_unique<DescriptionFile>(ParseFound(files_, folder, base, Find(folder, base)));
  }
  return *slot;
}

const std::vector<FolderEntry>& DescriptionReader::List(const std::string& folder) {
  auto it = folders_.find(folder);
  if (it == folders_.end()) it = folders_.emplace(folder, ListFolder(files_, folder)).first;
  return it->second;
}

}  // namespace vantor::dsl::parser
