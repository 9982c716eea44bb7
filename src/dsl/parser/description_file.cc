#include "dsl/parser/description_file.h"

#include <yaml-cpp/exceptions.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/error.h"
#include "dsl/parser/nearest_word.h"
#include "dsl/parser/parse_ahead.h"

namespace vantor::dsl::parser {
namespace {

std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot + 1);
}

bool IsReadable(const std::string& ext) { return ext == "yaml" || ext == "yml" || ext == "json"; }

size_t LineAt(const std::string& text, size_t offset) {
  return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
}

// The position of a byte: its line, and its column counted in bytes from the line's start.
Position At(const std::string& path, const std::string& text, size_t offset) {
  const size_t line_start = offset == 0 ? 0 : text.rfind('\n', offset - 1);
  const size_t column = line_start == std::string::npos ? offset + 1 : offset - line_start;
  return {path, LineAt(text, offset), column};
}

// The length of the UTF-8 sequence at text[i], or 0 when it is not valid UTF-8 (overlong forms,
// surrogates and code points above U+10FFFF included).
size_t Utf8Length(const std::string& text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // the bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return len;
}

// A NUL byte or a byte that is not UTF-8 would be changed or dropped by the YAML reader without
// a word; the file is refused instead, with the line.
void CheckText(const std::string& path, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\0') {
      throw Error("description file \"" + path + "\": line " + std::to_string(LineAt(text, i)) +
                      " holds a NUL byte",
                  At(path, text, i));
    }
    const size_t len = Utf8Length(text, i);
    if (len == 0) {
      throw Error("description file \"" + path + "\": line " + std::to_string(LineAt(text, i)) +
                      " is not valid UTF-8",
                  At(path, text, i));
    }
    i += len;
  }
}

// The first line (1-based) at which collections nest deeper than `limit`, or 0. A cheap scan
// that follows block collections by their indentation ("- " and "? " entries, compact ones
// included) and flow collections by their brackets, passing over quoted scalars, block scalars
// and comments. It counts a scalar's line as a level, so it may read a level deeper than the
// YAML reader; the limit sits well below the reader's own (about 500).
size_t DeepNestingLine(const std::string& text, size_t limit) {
  std::vector<size_t> block;  // columns of the block nodes open on the way to this line
  size_t flow = 0;            // open flow collections
  char quote = 0;             // the quote of a scalar that goes on past a line end
  bool flow_node = false;     // in a flow collection, a node may start here
  bool block_scalar = false;  // the lines of a "|" or ">" scalar, more indented than its parent
  size_t scalar_parent = 0;
  size_t line_no = 0;
  for (size_t at = 0; at < text.size();) {
    size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line(text.data() + at, eol - at);
    at = eol + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos) indent = line.size();
    if (block_scalar) {
      if (indent == line.size() || indent > scalar_parent) continue;
      block_scalar = false;
    }
    size_t k = 0;
    bool node = false;  // in block context, a node starts at k
    if (quote == 0 && flow == 0) {
      if (indent == line.size() || line[indent] == '#') continue;
      if (indent == 0 && (line.substr(0, 3) == "---" || line.substr(0, 3) == "...")) {
        block.clear();
        continue;
      }
      k = indent;
      while (true) {
        while (!block.empty() && block.back() >= k) block.pop_back();
        block.push_back(k);
        if (block.size() > limit) return line_no;
        const bool entry =
            (line[k] == '-' || line[k] == '?') && (k + 1 == line.size() || line[k + 1] == ' ');
        if (!entry) break;
        k = line.find_first_not_of(' ', k + 1);
        if (k == std::string_view::npos || line[k] == '#') break;
      }
      if (k == std::string_view::npos) continue;
      node = true;
    }
    for (; k < line.size(); ++k) {
      const char c = line[k];
      if (quote != 0) {
        if (quote == '"' && c == '\\') {
          ++k;
        } else if (c == quote) {
          if (quote == '\'' && k + 1 < line.size() && line[k + 1] == '\'') {
            ++k;
          } else {
            quote = 0;
          }
        }
        continue;
      }
      if (c == '#' && (k == 0 || line[k - 1] == ' ' || line[k - 1] == '\t')) break;
      if (c == ' ' || c == '\t') continue;
      if (flow > 0) {
        if (c == '[' || c == '{') {
          if (block.size() + ++flow > limit) return line_no;
          flow_node = true;
        } else if (c == ']' || c == '}') {
          --flow;
          flow_node = false;
        } else if (c == ',' || c == ':' || c == '?') {
          flow_node = true;
        } else if (flow_node && (c == '"' || c == '\'')) {
          quote = c;
          flow_node = false;
        } else {
          flow_node = false;
        }
        continue;
      }
      if (node) {
        if (c == '!' || c == '&') {  // a tag or an anchor: the node follows it
          while (k + 1 < line.size() && line[k + 1] != ' ') ++k;
          continue;
        }
        node = false;
        if (c == '[' || c == '{') {
          flow = 1;
          flow_node = true;
          if (block.size() + flow > limit) return line_no;
          continue;
        }
        if (c == '"' || c == '\'') {
          quote = c;
          continue;
        }
        if (c == '|' || c == '>') {
          // Its lines are more indented than its parent: the key before it, or the entry
          // ("- |") whose node it is.
          block_scalar = true;
          if (block.empty()) {
            scalar_parent = 0;
          } else if (k == block.back() && block.size() >= 2) {
            scalar_parent = block[block.size() - 2];
          } else {
            scalar_parent = block.back();
          }
          break;
        }
      }
      // A mapping value starts after ": ".
      if (c == ':' && (k + 1 == line.size() || line[k + 1] == ' ')) node = true;
    }
  }
  return 0;
}

std::string Folded(const std::string& key) {
  std::string out = key;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A key written twice in one map would let one of the values win silently. Outside lists keys
// are matched without regard to case, so "Name" and "name" count as the same key there. Each
// collection is checked once, however many aliases name it: following them would expand the
// file (endlessly, for an alias inside the node it names). Returns whether an alias names a
// collection.
bool CheckDuplicateKeys(const std::string& path, const YamlTree& tree) {
  std::vector<std::pair<YamlTree::Id, bool>> pending = {{tree.root(), false}};  // inside a list
  std::unordered_set<YamlTree::Id> walked[2];                                   // by inside a list
  std::set<std::string_view> seen;
  bool aliased = false;
  while (!pending.empty()) {
    auto [node, in_list] = pending.back();
    pending.pop_back();
    if (!tree.IsList(node) && !tree.IsMap(node)) continue;
    if (!walked[in_list].insert(node).second) {
      aliased = true;
      continue;
    }
    if (tree.IsList(node)) {
      const YamlTree::Id* items = tree.Children(node);
      for (size_t i = 0, n = tree.Count(node); i < n; ++i) pending.emplace_back(items[i], true);
      continue;
    }
    seen.clear();
    std::vector<std::string> folded_keys;  // the folded keys seen points into
    folded_keys.reserve(in_list ? 0 : tree.Entries(node));
    for (size_t i = 0, n = tree.Entries(node); i < n; ++i) {
      const YamlTree::Id key_node = tree.Key(node, i);
      if (tree.IsScalar(key_node)) {
        const std::string_view key = tree.Scalar(key_node);
        std::string_view as_seen = key;
        if (!in_list) as_seen = folded_keys.emplace_back(Folded(std::string(key)));
        if (!seen.insert(as_seen).second) {
          const size_t line = static_cast<size_t>(tree.Line(key_node)) + 1;
          throw Error("description file \"" + path + "\": line " + std::to_string(line) +
                          ": the key \"" + std::string(key) + "\" appears twice in one map",
                      Position{path, line, static_cast<size_t>(tree.Column(key_node)) + 1});
        }
      }
      pending.emplace_back(tree.Value(node, i), in_list);
    }
  }
  return aliased;
}

}  // namespace

std::optional<DescriptionFile> ParseDescriptionPath(const FileReader& files,
                                                    const std::string& path) {
  if (!IsReadable(Extension(path))) {
    throw Error("description file \"" + path + "\": the " + Extension(path) +
                    " format is not supported; write description files in YAML",
                Position{path});
  }
  std::optional<std::string> read;
  try {
    read = files.Read(path);
  } catch (const Error& e) {
    throw Error("cannot read description file \"" + path + "\": " + e.what(), Position{path});
  }
  if (!read) return std::nullopt;
  const std::string& text = *read;
  CheckText(path, text);
  // The YAML reader gives up on deeper nesting with nothing but "bad file".
  if (size_t line = DeepNestingLine(text, kMaxYamlNesting)) {
    throw Error("description file \"" + path + "\": line " + std::to_string(line) +
                    ": collections nest more than " + std::to_string(kMaxYamlNesting) +
                    " levels deep",
                Position{path, line});
  }
  try {
    auto tree = std::make_shared<YamlTree>(YamlTree::Parse(text, kMaxAliasedNodes));
    // The aliases are refused only where one names a collection: only those can make a file
    // endless or stand for a great many nodes.
    if (CheckDuplicateKeys(path, *tree) && !tree->AliasProblem().empty()) {
      const size_t line = static_cast<size_t>(tree->AliasProblemLine()) + 1;
      throw Error("description file \"" + path + "\": line " + std::to_string(line) + ": " +
                      tree->AliasProblem(),
                  Position{path, line, static_cast<size_t>(tree->AliasProblemColumn()) + 1});
    }
    return DescriptionFile{path, std::move(tree)};
  } catch (const YAML::Exception& e) {
    const size_t line = e.mark.is_null() ? 1 : static_cast<size_t>(e.mark.line) + 1;
    const size_t column = e.mark.is_null() ? 1 : static_cast<size_t>(e.mark.column) + 1;
    throw Error("description file \"" + path + "\" is not valid YAML: line " +
                    std::to_string(e.mark.line + 1) + ", column " +
                    std::to_string(e.mark.column + 1) + ": " + e.msg,
                Position{path, line, column});
  }
}

namespace {

// Reads and parses the file that locating base in folder found ("" when none), taking the parse
// from `ahead` when it has the file.
DescriptionFile ParseFound(const FileReader& files, const std::string& folder,
                           const std::string& base, const std::string& path,
                           ParseAhead* ahead = nullptr) {
  std::optional<DescriptionFile> file;
  if (!path.empty() && (ahead == nullptr || !ahead->Take(path, file))) {
    file = ParseDescriptionPath(files, path);
  }
  if (!file) {
    throw Error("description file \"" + base + "\" not found in folder \"" + folder + "\"");
  }
  return std::move(*file);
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

std::vector<FolderEntry> ListFolder(const FileReader& files, const std::string& folder,
                                    ReadReport* report) {
  std::vector<FolderEntry> entries;
  for (const FileReader::Entry& e : files.List(folder)) {
    if (e.name.empty() || e.name[0] == '.') continue;
    // "user.YAML" would be passed over and the run would fail later for a reason that does not
    // name it.
    if (!e.is_folder && !IsDescriptionFileName(e.name) && IsDescriptionFileName(Folded(e.name))) {
      const std::string path = folder + "/" + e.name;
      Error error("description file \"" + path + "\": write its extension in lower case",
                  Position{path});
      if (report == nullptr) throw error;
      report->Add(error, Position{path});
      continue;
    }
    if (e.is_folder || IsDescriptionFileName(e.name)) {
      entries.push_back({e.name, e.is_folder, e.is_file});
    }
  }
  return entries;
}

std::vector<std::string> FilePaths(const std::string& folder,
                                   const std::vector<FolderEntry>& entries) {
  std::vector<std::string> paths;
  for (const FolderEntry& e : entries) {
    if (!e.is_folder) paths.push_back(folder + "/" + e.name);
  }
  return paths;
}

void WarnUnknownKeys(ReadReport* report, const DocNode& map,
                     std::initializer_list<std::string_view> keys) {
  if (report == nullptr || !map.IsMap()) return;
  // Nearly every key is known: the map's entries (and their key paths) are built only when one
  // is not.
  bool all_known = map.EachKey([&](std::string_view written) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::string_view k) { return map.KeyIs(written, k); });
  });
  if (all_known) return;
  std::string known;
  for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
  for (const auto& [written, value] : map.Entries()) {
    const bool listed =
        std::any_of(keys.begin(), keys.end(),
                    [&, &w = written](std::string_view k) { return map.KeyIs(w, std::string(k)); });
    if (!listed) {
      report->Add(Severity::kWarning, value.Where(),
                  value.Problem("is not read and has no effect; the keys here are " + known +
                                DidYouMean(written, {keys.begin(), keys.end()})));
    }
  }
}

void CheckDocument(ReadReport* report, const DescriptionFile& file, std::string_view kind) {
  if (report == nullptr) return;
  const DocNode document = file.Document();
  WarnUnknownKeys(report, document, {"version", "kind", "metadata"});
  // The folder decides what a file describes; a "kind" saying otherwise is a file put in the
  // wrong folder or a slip, either way not what its writer meant. Any case is taken, as older
  // folders write "schema".
  const DocNode node = document.Get("kind");
  if (!node.Present()) return;
  const std::string written = node.ScalarText().value_or("");
  if (written.size() == kind.size() && EditDistance(written, kind) == 0) return;
  report->Add(Severity::kError, node.Where(),
              node.Problem("is \"" + written + "\", but a file in this folder describes a " +
                           std::string(kind) + DidYouMean(written, {kind})));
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

DescriptionReader::DescriptionReader(const FileReader& files, ReadReport* report)
    : files_(files), report_(report) {}

DescriptionReader::~DescriptionReader() = default;

const DescriptionFile& DescriptionReader::Read(const std::string& folder, const std::string& base) {
  auto& slot = parsed_[folder + "/" + base];
  if (!slot) {
    slot = std::make_unique<DescriptionFile>(
        ParseFound(files_, folder, base, Find(folder, base), ahead_.get()));
  }
  return *slot;
}

void DescriptionReader::ReadAhead(std::vector<std::string> paths) {
  const size_t helpers = ParseAhead::HelpersForThisMachine();
  if (!ReadsAhead() || paths.size() < 2 || helpers == 0) return;
  ahead_ = std::make_unique<ParseAhead>(files_, std::move(paths), helpers);
}

const std::vector<FolderEntry>& DescriptionReader::List(const std::string& folder) {
  auto it = folders_.find(folder);
  if (it == folders_.end()) {
    it = folders_.emplace(folder, ListFolder(files_, folder, report_)).first;
  }
  return it->second;
}

}  // namespace vantor::dsl::parser
