#pragma once
// Description files: locating a file by folder and base name, reading it as YAML (JSON is
// read by the same parser), listing folders, and a per-run cache so a file or folder that several
// schemas refer to is read once. Every failure is a vantor::Error naming the file or folder.
#include <exception>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dsl/engine/file_reader.h"
#include "dsl/parser/doc_node.h"
#include "dsl/parser/read_report.h"

namespace vantor::dsl::parser {

// Extensions tried, in this order, when a file is located by base name.
inline constexpr const char* kDescriptionExtensions[] = {"json",       "toml",  "yaml", "yml",
                                                         "properties", "props", "prop", "hcl"};

// How deep the collections of a description file may nest (maps and lists, block or flow).
inline constexpr size_t kMaxYamlNesting = 400;

// How many nodes the aliases of one description file may stand for, each counted as the node it
// names with everything inside it. A few aliases that each name a list of the one before make a
// file of a kilobyte stand for billions of nodes, and every walk of it take as long.
inline constexpr size_t kMaxAliasedNodes = 10000;

// The first existing file folder + "/" + base + "." + extension, or "" when there is none.
std::string FindDescriptionFile(const FileReader& files, const std::string& folder,
                                const std::string& base);

// The part of an entry name before its first ".".
std::string BaseName(const std::string& entry_name);

// Whether the name ends in one of the description file extensions.
bool IsDescriptionFileName(const std::string& entry_name);

// One parsed description file.
struct DescriptionFile {
  std::string path;
  std::shared_ptr<const YamlTree> tree;
  // The whole document; keys outside lists match without regard to case.
  DocNode Document() const { return DocNode(&path, tree.get(), tree->root(), "", true); }
  // The "metadata" map (an absent node when the file has none).
  DocNode Metadata() const { return Document().Get("metadata"); }
};

// Reads and parses the file at path; nothing when it is not there (any more). Errors: format not
// supported, unreadable, not YAML (with the line and column), and what the reader refuses.
std::optional<DescriptionFile> ParseDescriptionPath(const FileReader& files,
                                                    const std::string& path);

// Locates and parses a file. Errors: not found, format not supported, unreadable, not YAML (with
// the line and column).
DescriptionFile ReadDescriptionFile(const FileReader& files, const std::string& folder,
                                    const std::string& base);

struct FolderEntry {
  std::string name;
  bool is_folder;
  bool is_file;  // a regular file (or a link to one)
};

// Entries in ascending name order. Names beginning with "." (.gitkeep, .DS_Store) are left out,
// and so are files whose extension is not a description format (a README.md): neither is a
// description. Error when the folder cannot be listed. A file whose extension is a description
// format in another case ("user.YAML") is an error; with a report it is recorded and left out.
std::vector<FolderEntry> ListFolder(const FileReader& files, const std::string& folder,
                                    ReadReport* report = nullptr);

// The paths of the files (not folders) among a listing of folder, in its order.
std::vector<std::string> FilePaths(const std::string& folder,
                                   const std::vector<FolderEntry>& entries);

// Records a warning for every key of `map` that is none of `keys` (matched under the map's case
// rule): the reader passes over such keys, so a misspelt one is lost without a word. Does
// nothing without a report, or when `map` is not a map (its reader names that).
void WarnUnknownKeys(ReadReport* report, const DocNode& map,
                     std::initializer_list<std::string_view> keys);

// With a report: warns of unknown keys at the top of the file, and records an error when its
// "kind" (any case) is not `kind`, what its folder holds.
void CheckDocument(ReadReport* report, const DescriptionFile& file, std::string_view kind);

// Files and listings of one run, read once each; files are located through the listings.
class ParseAhead;

class DescriptionReader {
 public:
  explicit DescriptionReader(const FileReader& files, ReadReport* report = nullptr);
  ~DescriptionReader();
  const FileReader& files() const { return files_; }
  ReadReport* report() const { return report_; }
  const DescriptionFile& Read(const std::string& folder, const std::string& base);
  const std::vector<FolderEntry>& List(const std::string& folder);
  // The files Read will be asked for, in that order, to be parsed on helper threads meanwhile
  // (unless a report asks to read without them, ReadReport::parse_ahead). A path that is not
  // asked for costs only its parse; one asked for that is not listed is parsed when asked.
  void ReadAhead(std::vector<std::string> paths);
  bool ReadsAhead() const { return report_ == nullptr || report_->parse_ahead; }

 private:
  std::string Find(const std::string& folder, const std::string& base);

  const FileReader& files_;
  ReadReport* report_;
  std::map<std::string, std::unique_ptr<DescriptionFile>> parsed_;  // by folder + "/" + base
  std::map<std::string, std::vector<FolderEntry>> folders_;
  std::unique_ptr<ParseAhead> ahead_;
};

}  // namespace vantor::dsl::parser
