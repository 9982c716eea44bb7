/*
 * Keeps the built-in section templates in one process-wide registry that static BuiltinTemplate
 * objects fill before start-up and that freezes on first read. The first call to Ready builds a
 * sorted name list and a text-to-entry map under the mutex and rejects duplicate names, duplicate
 * texts and malformed names; any registration after that throws. Lookups by name scan the sorted
 * list, while lookups by text use the map. TemplateFields parses a built-in and walks its tree to
 * list the data fields it reads, tracking what "." and each variable stand for. The override
 * helpers map a name to DIR/NAME.tmpl and find .tmpl files that match no name.
 */
#include "codegen/template_registry.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include "base/error.h"
#include "codegen/template_parse.h"
#include "codegen/template_tree.h"

namespace vantor::codegen {
namespace {

namespace ti = template_internal;

// added owns the entries; by_name and by_source only point into it and are filled once, by Ready,
// when sorted turns true.
struct Registry {
  std::mutex mu;
  std::deque<TemplateEntry> added;  // in registration order; a deque keeps entries in place
  bool sorted = false;
  std::vector<const TemplateEntry*> by_name;
  // A text is one template: sections of several file kinds that share a text share its name.
  std::unordered_map<std::string, const TemplateEntry*> by_source;
};

Registry& TheRegistry() {
  static auto* r = new Registry();  // never destroyed: registrars and runs may outlive main
  return *r;
}

// Builds the indexes on the first call only; later calls just see sorted set and return. Because
// registration throws once sorted is true, by_name and by_source never change after this, so
// callers read them after the lock is released.
const Registry& Ready() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  if (!r.sorted) {
    for (const TemplateEntry& e : r.added) {
      r.by_name.push_back(&e);
      // emplace fails when the text is already mapped, and r.by_source[e.source] is then the
      // earlier entry, so the fault names both templates.
      if (!r.by_source.emplace(e.source, &e).second) {
        throw Fault("built-in templates " + r.by_source[e.source]->name + " and " + e.name +
                    " have the same text");
      }
    }
    // Sorting puts equal names next to each other, so the loop below finds duplicates by comparing
    // neighbours only: "b/y", "a/x", "a/x" sorts to "a/x", "a/x", "b/y".
    std::sort(r.by_name.begin(), r.by_name.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });
    for (size_t i = 0; i < r.by_name.size(); ++i) {
      // The names become paths below a template folder.
      if (!IsTemplateName(r.by_name[i]->name)) {
        throw Fault("not a template name: " + r.by_name[i]->name);
      }
      if (i > 0 && r.by_name[i]->name == r.by_name[i - 1]->name) {
        throw Fault("two built-in templates are named " + r.by_name[i]->name);
      }
    }
    r.sorted = true;
  }
  return r;
}

// What "." stands for where the walk cannot tell (inside a range over a variable).
const std::string kUnknown = "?";

// Walks a tree noting every field read from the data, with the path of the value "." stands for.
class FieldWalker {
 public:
  std::vector<TemplateField> fields;

  // dot is the path "." stands for, with "" meaning the root. An if's conditions and bodies and
  // its else all keep the outer dot. A range's body gets the element path and its else keeps the
  // outer dot.
  void Walk(const ti::NodeList& list, const std::string& dot) {
    for (const ti::Node& node : list) {
      switch (node.kind) {
        case ti::Node::Kind::kText:
          break;
        case ti::Node::Kind::kAction:
          Pipe(node.pipe, dot);
          break;
        case ti::Node::Kind::kIf:
          for (const ti::Branch& b : node.branches) {
            Pipe(b.cond, dot);
            Walk(b.body, dot);
          }
          Walk(node.else_body, dot);
          break;
        case ti::Node::Kind::kRange: {
          // bind is false because a range's decl holds index and element slots rather than one
          // value; the element slot, the last one, is bound just below.
          std::string seq = Pipe(node.pipe, dot, /*bind=*/false);
          std::string elem = kUnknown;
          // For "range .Fields" at the root, seq is "Fields", which is noted as a list, and the
          // body's dot becomes "Fields[]", so a ".Name" inside it is "Fields[].Name". An empty seq
          // (ranging over the root) or an unknown one leaves the element unknown.
          if (!seq.empty() && seq != kUnknown) {
            Note(seq, "list");
            elem = seq + "[]";
          }
          if (!node.pipe.decl.empty()) vars_[node.pipe.decl.back()] = elem;
          Walk(node.body, elem);
          Walk(node.else_body, dot);
          break;
        }
      }
    }
  }

 private:
  // The path of the pipeline's value when it is a plain field of the data (or the root: ""),
  // else kUnknown. A variable it declares stands for that path from here on.
  std::string Pipe(const ti::Pipeline& pipe, const std::string& dot, bool bind = true) {
    // Every argument is walked so that its fields are noted, but the path ends as that of the last
    // argument, and any function call makes it unknown. For ".Name | join x", the first command
    // gives "Name" and the second is a call, so the result is kUnknown.
    std::string path = kUnknown;
    for (const ti::Command& cmd : pipe.cmds) {
      for (const ti::Arg& arg : cmd.args) path = ArgPath(arg, dot);
      if (cmd.func >= 0) path.assign(kUnknown);
    }
    if (bind && !pipe.decl.empty()) vars_[pipe.decl[0]] = path;
    return path;
  }

  // Slot 0 is "$", the root, so "$.Meta.name" starts from "". For each field step the prefix is
  // noted as a record and the longer path as a value: Meta gives "Meta" as a value, then name
  // upgrades "Meta" to a record and adds "Meta.name".
  std::string ArgPath(const ti::Arg& arg, const std::string& dot) {
    std::string path;
    if (arg.kind == ti::Arg::Kind::kDot) {
      path = dot;
    } else if (arg.kind == ti::Arg::Kind::kVar) {
      auto it = vars_.find(arg.index);
      path = arg.index == 0 ? "" : it == vars_.end() ? kUnknown : it->second;
    } else {
      // Literals and function operands have no data path; a nested pipeline is still walked so
      // that the fields it reads are noted.
      if (arg.kind == ti::Arg::Kind::kPipe) Pipe(*arg.pipe, dot);
      return kUnknown;
    }
    if (path == kUnknown) return kUnknown;
    for (const std::string& f : arg.fields) {
      if (!path.empty()) Note(path, "record");
      path += path.empty() ? f : "." + f;
      Note(path, "value");
    }
    return path;
  }

  // The linear search keeps fields in the order of their first read. Only a "value" kind is
  // replaced, so a path once known as a list or record stays that way.
  void Note(const std::string& path, const std::string& kind) {
    for (TemplateField& f : fields) {
      if (f.path == path) {
        if (f.kind == "value") f.kind = kind;  // a later read tells more
        return;
      }
    }
    fields.push_back({path, kind, ""});
  }

  // Slots are resolved while parsing, so one map serves the whole walk. A later declaration or "="
  // on the same slot overwrites the path it holds.
  std::map<int, std::string> vars_;  // variable slot -> the path it holds
};

}  // namespace

// Copies the three C strings into a new entry under the lock. Throwing once Ready has run keeps
// the sorted indexes complete.
BuiltinTemplate::BuiltinTemplate(const char* name, const char* description, const char* source) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mu);
  if (r.sorted) throw Fault(std::string("template registered after start-up: ") + name);
  r.added.push_back({name, description, source});
}

const std::vector<const TemplateEntry*>& Templates() { return Ready().by_name; }

// The first call of Templates here triggers Ready, so a bad registration surfaces as a Fault from
// any lookup.
const TemplateEntry* FindTemplate(const std::string& name) {
  for (const TemplateEntry* e : Templates()) {
    if (e->name == name) return e;
  }
  return nullptr;
}

const TemplateEntry* BuiltinFor(const std::string& source) {
  const auto& by_source = Ready().by_source;
  auto it = by_source.find(source);
  return it == by_source.end() ? nullptr : it->second;
}

// For "go/entity/struct" this gives "struct". With no '/', rfind returns npos and npos + 1 wraps
// to 0, giving the whole name.
std::string SectionName(const TemplateEntry& entry) {
  return entry.name.substr(entry.name.rfind('/') + 1);
}

// Examples: "go/struct" passes; "go" fails (one part), "go//x" and "go/" fail (empty part), and
// "go/-x" and "Go/x" fail.
bool IsTemplateName(const std::string& name) {
  size_t start = 0;
  int parts = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string part =
        name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part.front() == '-') return false;
    for (char c : part) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    ++parts;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts >= 2;
}

// Parses on every call, and ParseTree throws Fault on a bad source. Notes are filled only after
// the walk, once each path is final.
std::vector<TemplateField> TemplateFields(const TemplateEntry& entry) {
  auto tree = ti::ParseTree(entry.name, entry.source);
  FieldWalker w;
  w.Walk(tree->root, "");
  for (TemplateField& f : w.fields) f.note = NoteFor(entry.name, f.path);
  return w.fields;
}

// The error_code overload makes a missing or unreadable file give false instead of throwing.
// Directory "tpl" with name "go/struct" checks "tpl/go/struct.tmpl".
std::string OverridePath(const std::string& dir, const TemplateEntry& entry) {
  if (dir.empty()) return "";
  std::string path = dir + "/" + entry.name + ".tmpl";
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) ? path : "";
}

std::vector<std::string> UnusedOverrides(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> unused;
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return unused;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  // The loop stops at the first iteration error, returning what it found so far. A dot-named
  // folder is not descended into, and a dot-named file is skipped.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string leaf = path.filename().string();
    if (!leaf.empty() && leaf[0] == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (path.extension() != ".tmpl" || !it->is_regular_file(ec)) continue;
    // "tpl/go/struct.tmpl" relative to "tpl" without its extension is "go/struct". generic_string
    // uses '/' on every platform, matching registered names.
    const std::string name =
        fs::path(path).replace_extension().lexically_relative(dir).generic_string();
    if (FindTemplate(name) == nullptr) unused.push_back(path.string());
  }
  // The directory walk order is unspecified, so sorting makes the list stable.
  std::sort(unused.begin(), unused.end());
  return unused;
}

}  // namespace vantor::codegen
