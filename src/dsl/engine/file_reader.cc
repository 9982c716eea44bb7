/*
 * Implements the two FileReaders. DiskReader asks std::filesystem through its error_code
 * overloads, so a missing path answers false or nothing instead of throwing. Only reading an
 * existing file, or listing a folder, can raise Error. MemoryReader keeps text in an ordered map
 * keyed by folded paths. A folder exists when some key starts with its path plus "/", and the
 * map's ordering yields listings in key order.
 */
#include "dsl/engine/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/error.h"

namespace vantor::dsl {
namespace fs = std::filesystem;

namespace {

// "a//b/./c/" -> "a/b/c"; a leading "/" is kept.
std::string Fold(const std::string& path) {
  std::string out;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (!part.empty() && part != ".") {
      // A slash goes before each kept part except the first of a relative path; ".." parts are
      // kept as written.
      if (!out.empty() || path[0] == '/') out += '/';
      out += part;
    }
    i = j + 1;
  }
  // "/" and "//" fold to "/" rather than to an empty path.
  if (out.empty() && !path.empty() && path[0] == '/') out = "/";
  return out;
}

}  // namespace

std::optional<std::string> DiskReader::Read(const std::string& path) const {
  if (!IsFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // The message is the system's reason alone, so the caller can put the file's name in front of
  // it.
  if (!in) throw Error(std::generic_category().message(errno));
  std::ostringstream text;
  // Copies the whole stream, so the text is returned byte for byte in binary mode.
  text << in.rdbuf();
  if (in.bad()) throw Error(std::generic_category().message(errno));
  return text.str();
}

bool DiskReader::IsFile(const std::string& path) const {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DiskReader::IsFolder(const std::string& path) const {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<FileReader::Entry> DiskReader::List(const std::string& folder) const {
  std::vector<Entry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // increment(ec) stores an error instead of throwing, which ends the loop; the check after it
  // then reports the error.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // A failure to learn an entry's kind is ignored, leaving that flag false.
    std::error_code type_ec;
    entries.push_back(
        {it->path().filename().string(), it->is_directory(type_ec), it->is_regular_file(type_ec)});
  }
  if (ec) throw Error("cannot list folder \"" + folder + "\": " + ec.message());
  // directory_iterator gives no order, so entries are sorted by name to match the interface.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

const FileReader& DiskFiles() {
  // Built once on the first call; the reader holds no state, so every caller shares it.
  static const DiskReader disk;
  return disk;
}

void MemoryReader::Add(const std::string& path, std::string text) {
  // Adding a path that is already present replaces its text.
  files_[Fold(path)] = std::move(text);
}

std::optional<std::string> MemoryReader::Read(const std::string& path) const {
  auto it = files_.find(Fold(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

bool MemoryReader::IsFile(const std::string& path) const { return files_.count(Fold(path)) > 0; }

bool MemoryReader::IsFolder(const std::string& path) const {
  // The trailing "/" keeps "d" from matching a sibling such as "dd/z.yaml"; keys with this prefix
  // sit together after lower_bound.
  const std::string prefix = Fold(path) + "/";
  auto it = files_.lower_bound(prefix);
  return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

std::vector<FileReader::Entry> MemoryReader::List(const std::string& folder) const {
  if (!IsFolder(folder)) throw Error("cannot list folder \"" + folder + "\": no such folder");
  const std::string prefix = Fold(folder) + "/";
  std::vector<Entry> entries;
  for (auto it = files_.lower_bound(prefix);
       it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    std::string rest = it->first.substr(prefix.size());
    size_t slash = rest.find('/');
    std::string name = rest.substr(0, slash);
    // Keys under one subfolder are adjacent in the map, so its name is listed once however many
    // files it holds.
    if (!entries.empty() && entries.back().name == name) continue;
    entries.push_back({name, slash != std::string::npos, slash == std::string::npos});
  }
  return entries;
}

}  // namespace vantor::dsl
