#include "dsl/parser/description_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dsl/engine/error.h"

namespace vantor::dsl::parser {
namespace {

namespace fs = std::filesystem;

std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool IsReadable(const std::string& ext) { return ext == "yaml" || ext == "yml" || ext == "json"; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read description file \"" + path + "\": " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads and parses the file that locating base in folder found ("" when none).
DescriptionFile ParseFound(const std::string& folder, const std::string& base,
                           const std::string& path) {
  if (path.empty()) {
    throw Error("description file \"" + base + "\" not found in folder \"" + folder + "\"");
  }
  if (!IsReadable(Extension(path))) {
    throw Error("description file \"" + path + "\": the " + Extension(path) +
                " format is not supported; write description files in YAML");
  }
  std::string text = ReadAll(path);
  try {
    return DescriptionFile{path, YAML::Load(text)};
  } catch (const YAML::Exception& e) {
    throw Error("description file \"" + path + "\" is not valid YAML: line " +
                std::to_string(e.mark.line + 1) + ", column " + std::to_string(e.mark.column + 1) +
                ": " + e.msg);
  }
}

}  // namespace

std::string FindDescriptionFile(const std::string& folder, const std::string& base) {
  for (const char* ext : kDescriptionExtensions) {
    std::string path = folder + "/" + base + "." + ext;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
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

DescriptionFile ReadDescriptionFile(const std::string& folder, const std::string& base) {
  return ParseFound(folder, base, FindDescriptionFile(folder, base));
}

std::vector<FolderEntry> ListFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code type_ec;
    bool is_folder = it->is_directory(type_ec);
    if (is_folder || IsDescriptionFileName(name)) {
      entries.push_back({name, is_folder, it->is_regular_file(type_ec)});
    }
  }
  if (ec) throw Error("cannot list folder \"" + folder + "\": " + ec.message());
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

std::string DescriptionReader::Find(const std::string& folder, const std::string& base) {
  // The cached listing answers without a file-system call per extension. A base that the listing
  // cannot hold (empty, hidden or with a path in it) is looked up on disk.
  if (base.empty() || base[0] == '.' || base.find('/') != std::string::npos) {
    return FindDescriptionFile(folder, base);
  }
  const std::vector<FolderEntry>* entries = nullptr;
  try {
    entries = &List(folder);
  } catch (const Error&) {
    return "";  // an unlistable folder holds no file
  }
  for (const char* ext : kDescriptionExtensions) {
    std::string name = base + "." + ext;
    auto it = std::lower_bound(entries->begin(), entries->end(), name,
                               [](const FolderEntry& e, const std::string& n) { return e.name < n; });
    if (it != entries->end() && it->name == name && it->is_file) return folder + "/" + name;
  }
  return "";
}

const DescriptionFile& DescriptionReader::Read(const std::string& folder, const std::string& base) {
  auto& slot = files_[folder + "/" + base];
  if (!slot) slot = std::make_unique<DescriptionFile>(ParseFound(folder, base, Find(folder, base)));
  return *slot;
}

const std::vector<FolderEntry>& DescriptionReader::List(const std::string& folder) {
  auto it = folders_.find(folder);
  if (it == folders_.end()) it = folders_.emplace(folder, ListFolder(folder)).first;
  return it->second;
}

}  // namespace vantor::dsl::parser
