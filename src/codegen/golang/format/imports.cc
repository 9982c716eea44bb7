// Import sorting follows Go's go/ast (SortImports); see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/imports.h"

#include <algorithm>
#include <set>

namespace vantor::codegen::golang::format {
namespace {

// True for bytes that may appear in a Go identifier: ASCII letters, digits, '_' and every byte
// from 0x80 up, so the bytes of a multi-byte UTF-8 letter are never split; AssumedPackageName
// stops at the first byte that fails.
bool IsIdentChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

// Drops the first and last character whatever they are, so "\"fmt\"" and a back-quoted literal
// both give fmt; escapes inside are not decoded, and a literal shorter than two characters comes
// back unchanged.
std::string Unquote(std::string_view lit) {
  if (lit.size() >= 2) return std::string(lit.substr(1, lit.size() - 2));
  return std::string(lit);
}

// Strips spaces, tabs and carriage returns from both ends; newlines are left alone because callers
// pass a single line without its break.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// One import spec with the source lines it occupies: comment lines directly above it, its own
// line and its line comment.
struct Entry {
  // The parsed spec; when a chunk is rebuilt without its parentheses, its pos marks where the
  // spec's own text starts.
  const ImportSpec* spec;
  // Unquoted import path, the main sort key after the group.
  std::string path;
  // Explicit package name, empty when the spec has none; two specs count as duplicates only when
  // path and name both match.
  std::string name;
  // Raw text of the line comment as joined by CommentText; it breaks sort ties and decides whether
  // the earlier of two duplicates may be dropped.
  std::string comment;
  int chunk_begin;  // offset of the first line
  int chunk_end;    // offset of the line break ending the spec's line
  // 0 for standard-library paths or when group_std is off, 1 otherwise; sorting puts group 0
  // first.
  int group;
  // False when drop_unused is set and IsUsed found no selector with this package name; such
  // entries are left out of the output.
  bool used;
};

// Rewrites the leading import declarations of one parsed file; used_ must be filled by
// CollectUsedNames before IsUsed runs, which Run does first, and src_ views the file's own source
// so offsets from the tree index into it directly.
class ImportRewriter {
 public:
  ImportRewriter(const File& file, const ImportOptions& options)
      : file_(file), src_(file.source), options_(options) {}

  // Collects one edit per import declaration that changes and splices them into a copy of the
  // source; declarations are visited in source order, so edits are ascending and disjoint and the
  // loop below can copy the gaps between them.
  std::optional<std::string> Run() {
    if (options_.drop_unused) CollectUsedNames();
    struct Edit {
      int begin;
      int end;
      std::string text;
    };
    std::vector<Edit> edits;
    for (const Node* d : file_.decls) {
      auto* g = As<GenDecl>(d);
      // The parser accepts imports only before every other declaration, so the first non-import
      // ends the scan.
      if (g == nullptr || g->tok != Tok::kImport) break;
      std::optional<Edit> edit;
      // lparen is negative for an unparenthesised declaration, which holds exactly one spec; it
      // can only be kept or deleted.
      if (g->lparen < 0) {
        auto* spec = static_cast<const ImportSpec*>(g->specs[0]);
        // The deleted range stops before the line's '\n', so a trailing line comment goes with the
        // spec while the line break stays.
        if (!IsUsed(spec)) edit = Edit{g->pos, LineEnd(g->end), ""};
      } else if (std::optional<std::string> text = RewriteBlock(g)) {
        if (text->empty()) {
          // An empty result means every spec was dropped and no comment inside the parentheses
          // needs keeping, so the whole declaration line goes.
          edit = Edit{g->pos, LineEnd(g->end), ""};
        } else {
          // The replacement covers the keyword through the closing ')' only; anything after ')' on
          // that line is kept.
          edit = Edit{g->pos, g->end, std::move(*text)};
        }
      }
      if (edit) edits.push_back(std::move(*edit));
    }
    if (edits.empty()) return std::nullopt;
    std::string out;
    int at = 0;
    for (const Edit& e : edits) {
      // Copies the unchanged text between the previous edit's end and this edit's start.
      out.append(src_.substr(at, e.begin - at));
      out += e.text;
      at = e.end;
    }
    out.append(src_.substr(at));
    return out;
  }

 private:
  // Walks every declaration except imports and records the identifier to the left of each
  // selector, so `fmt.Println` records fmt; a selector on any value named like a package counts
  // the same, so such an import is kept.
  void CollectUsedNames() {
    for (Node* d : file_.decls) {
      if (auto* g = As<GenDecl>(d); g != nullptr && g->tok == Tok::kImport) continue;
      Inspect(d, [&](Node* n) {
        if (auto* s = As<SelectorExpr>(n)) {
          if (auto* id = As<Ident>(s->x)) used_.insert(std::string(id->name));
        }
        // Returning true lets Inspect descend into children, so selectors nested in function
        // bodies are found.
        return true;
      });
    }
  }

  // Uses the explicit name when there is one, otherwise the name Go tooling assumes from the path;
  // without drop_unused every spec counts as used.
  bool IsUsed(const ImportSpec* spec) const {
    if (!options_.drop_unused) return true;
    std::string name = spec->name != nullptr ? std::string(spec->name->name)
                                             : AssumedPackageName(Unquote(spec->path->value));
    // Blank and dot imports are never referred to by a name, so they are always kept.
    if (name == "_" || name == ".") return true;
    // import "C" enables cgo for the file's preamble, whether or not C.x appears.
    if (spec->name == nullptr && Unquote(spec->path->value) == "C") return true;
    return used_.count(name) > 0;
  }

  // Offset of the '\n' ending the line that holds offset, or the source length on a last line with
  // no break.
  int LineEnd(int offset) const {
    size_t nl = src_.find('\n', offset);
    return nl == std::string_view::npos ? static_cast<int>(src_.size()) : static_cast<int>(nl);
  }

  // Offset of the first byte of the line holding offset; the search starts one byte back so an
  // offset sitting on a '\n' belongs to the line that break ends, and the first line gives 0.
  int LineBegin(int offset) const {
    size_t nl = offset > 0 ? src_.rfind('\n', offset - 1) : std::string_view::npos;
    return nl == std::string_view::npos ? 0 : static_cast<int>(nl + 1);
  }

  bool IsCommentLine(int begin, int end) const {
    std::string_view line = Trim(src_.substr(begin, end - begin));
    return line.substr(0, 2) == "//" || line.substr(0, 2) == "/*";
  }

  // Returns the new text of a parenthesised import declaration ("" to delete it), or nullopt
  // when it stays as it is.
  std::optional<std::string> RewriteBlock(const GenDecl* g) {
    const LineTable& lines = *file_.lines;
    std::vector<Entry> entries;
    // Starting from the line of '(' lets the first spec share that line, as in `import ("fmt"`.
    int prev_line = lines.Line(g->lparen);
    for (const Node* s : g->specs) {
      auto* spec = static_cast<const ImportSpec*>(s);
      int first = lines.Line(spec->pos);
      int last = lines.Line(spec->end);
      // For a spec on the '(' line the chunk starts at the spec itself, so the rebuilt block never
      // copies "import (" a second time.
      bool after_lparen = entries.empty() && first == prev_line;
      // Chunks are whole lines, so a line holding two specs cannot be reordered; the block is left
      // as it is.
      if (first <= prev_line && !after_lparen) return std::nullopt;  // two specs on one line
      Entry e{spec,
              Unquote(spec->path->value),
              spec->name ? std::string(spec->name->name) : std::string(),
              spec->comment ? CommentText(*spec->comment) : std::string(),
              after_lparen ? spec->pos : LineBegin(spec->pos),
              std::min(LineEnd(spec->end), g->rparen),
              0,
              IsUsed(spec)};
      // With group_std, "net/http" gets group 0 and "example.com/x" group 1.
      e.group = options_.group_std && !IsStandardImport(e.path) ? 1 : 0;
      // Comment lines directly above belong to the spec.
      for (int line = first - 1; line > prev_line; --line) {
        int b = lines.LineStart(line);
        // The byte just before the next line's start is the '\n' ending this line.
        int end = lines.LineStart(line + 1) - 1;
        if (!IsCommentLine(b, end)) break;
        e.chunk_begin = b;
      }
      entries.push_back(std::move(e));
      // The next spec's comment lines may start only after this spec's last line.
      prev_line = last;
    }
    if (entries.empty()) return std::nullopt;
    // Comments before the first spec and after the last stay there; every other comment inside
    // the parentheses must travel with a spec.
    const int first_begin = entries.front().chunk_begin;
    const int last_end = entries.back().chunk_end;
    bool has_outer_comments = false;
    for (const CommentGroup* cg : file_.comments) {
      for (const Comment& c : cg->list) {
        if (c.pos <= g->lparen || c.pos >= g->rparen) continue;
        if (c.pos < first_begin || c.pos >= last_end) {
          // Such comments stop the block from being deleted outright or collapsed to a single-line
          // import, where they would be lost.
          has_outer_comments = true;
          continue;
        }
        bool inside = false;
        for (const Entry& e : entries)
          inside = inside || (c.pos >= e.chunk_begin && c.pos < e.chunk_end);
        // A comment between chunks, such as one separated from the next spec by a blank line,
        // belongs to no spec; reordering would strand it, so the block is not rewritten.
        if (!inside) return std::nullopt;
      }
    }
    // Everything between '(' and the first chunk: the rest of the '(' line and any leading
    // comments.
    std::string_view leading = src_.substr(g->lparen + 1, first_begin - g->lparen - 1);
    std::string_view trailing = src_.substr(last_end, g->rparen - last_end);
    // The last chunk ends at its line's '\n' and the builder appends '\n' after each chunk, so
    // that break is dropped here to avoid doubling it.
    if (!trailing.empty() && trailing[0] == '\n') trailing.remove_prefix(1);
    // Runs of specs separated by blank lines are sorted separately.
    std::vector<std::vector<Entry>> runs;
    int last_line = -1;
    for (Entry& e : entries) {
      int line = lines.Line(e.chunk_begin);
      if (runs.empty() || line > last_line + 1) runs.emplace_back();
      last_line = lines.Line(e.chunk_end);
      // Entries are moved into runs; the pointers collected below point into runs, which is not
      // resized after this loop.
      runs.back().push_back(std::move(e));
    }
    bool changed = false;
    bool dropped_unused = false;
    std::vector<std::vector<const Entry*>> out_runs;
    size_t kept = 0;
    for (std::vector<Entry>& run : runs) {
      std::vector<const Entry*> sorted;
      for (const Entry& e : run) {
        // Unused entries are left out here, which counts as a change even if nothing else moves.
        if (e.used) {
          sorted.push_back(&e);
        } else {
          changed = dropped_unused = true;
        }
      }
      // Kept order before sorting, compared after deduplication to see whether anything moved.
      std::vector<const Entry*> original = sorted;
      // Order is group, then path, then name, then line comment; the stable sort keeps source
      // order for exact ties. An unnamed "fmt" precedes `f "fmt"` because the empty name sorts
      // first.
      std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        if (a->group != b->group) return a->group < b->group;
        if (a->path != b->path) return a->path < b->path;
        if (a->name != b->name) return a->name < b->name;
        return a->comment < b->comment;
      });
      // A duplicate without a line comment goes; comment lines above it move to the one kept.
      std::vector<const Entry*> deduped;
      for (size_t i = 0; i < sorted.size(); ++i) {
        // Sorting put specs with equal path and name next to each other; the earlier one of a pair
        // is dropped only if it has no line comment.
        if (i + 1 < sorted.size() && sorted[i]->path == sorted[i + 1]->path &&
            sorted[i]->name == sorted[i + 1]->name && sorted[i]->comment.empty()) {
          // Swapping moves the documented chunk to i+1, which the next iteration considers, and
          // drops the other one now at i; with three equal specs the check repeats down the chain.
          if (HasDoc(*sorted[i]) && !HasDoc(*sorted[i + 1])) std::swap(sorted[i], sorted[i + 1]);
          continue;
        }
        deduped.push_back(sorted[i]);
      }
      // Compares pointer sequences, so both a reorder and a removed duplicate register as a
      // change.
      if (deduped != original) changed = true;
      // A run emptied by dropping contributes no output run and so no extra blank line.
      if (deduped.empty()) continue;
      // Split the run where the group changes.
      std::vector<const Entry*> current;
      // Sorting put group 0 first, so a run splits at most once, into standard imports and the
      // rest; the split adds a blank line, hence a change.
      for (const Entry* e : deduped) {
        if (!current.empty() && current.back()->group != e->group) {
          changed = true;
          out_runs.push_back(std::move(current));
          current.clear();
        }
        current.push_back(e);
      }
      kept += deduped.size();
      out_runs.push_back(std::move(current));
    }
    // Nothing removed, moved or split: the declaration keeps its exact bytes.
    if (!changed) return std::nullopt;
    // Every spec dropped and nothing to keep inside the parentheses: the caller deletes the
    // declaration.
    if (kept == 0 && !has_outer_comments) return std::string();
    // The text from the keyword up to '(', reused so the spacing after import stays as written.
    std::string_view decl_head = src_.substr(g->pos, g->lparen - g->pos);
    if (kept == 1 && !has_outer_comments && dropped_unused) {
      // A single import left after deleting unused ones loses its parentheses; one left by
      // collapsing duplicates keeps them, as gofmt keeps them.
      const Entry* e = out_runs[0][0];
      std::string text;
      int spec_line_begin = LineBegin(e->spec->pos);
      // Doc comment lines from above the spec are copied as they stand ahead of the keyword, so
      // the result reads comment lines, then `import "path"`.
      if (e->chunk_begin < spec_line_begin) {
        text.append(src_.substr(e->chunk_begin, spec_line_begin - e->chunk_begin));
      }
      text += decl_head;
      // From the spec itself to the chunk end, which takes in its line comment; the spec line's
      // indentation is not copied.
      text.append(src_.substr(e->spec->pos, e->chunk_end - e->spec->pos));
      return text;
    }
    std::string text(decl_head);
    text += '(';
    text += leading;
    // leading is empty or has no break when the first spec sat on the '(' line; a break is added
    // so each spec starts its own line.
    if (text.back() != '\n') text += '\n';
    for (size_t r = 0; r < out_runs.size(); ++r) {
      // One blank line between runs, both for runs from the source and for the
      // standard/non-standard split.
      if (r > 0) text += '\n';
      for (const Entry* e : out_runs[r]) {
        text.append(src_.substr(e->chunk_begin, e->chunk_end - e->chunk_begin));
        text += '\n';
      }
    }
    // Text after the last chunk up to ')', such as trailing comments and the indentation before
    // ')'.
    text += trailing;
    text += ')';
    return text;
  }

  // True when comment lines above the spec were pulled into its chunk.
  bool HasDoc(const Entry& e) const { return e.chunk_begin < LineBegin(e.spec->pos); }

  // Joins the raw comment texts with no separator; the result is only compared and tested for
  // emptiness, never printed.
  static std::string CommentText(const CommentGroup& g) {
    std::string text;
    for (const Comment& c : g.list) text += c.text;
    return text;
  }

  const File& file_;
  std::string_view src_;
  ImportOptions options_;
  std::set<std::string> used_;
};

}  // namespace

// "example.com/foo/v2" ends in a major version, so the element before it is used and gives foo;
// "example.com/go-bar" gives bar; "example.com/baz.v1" is cut at '.' and gives baz.
std::string AssumedPackageName(std::string_view path) {
  auto base_of = [](std::string_view p) {
    size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
  };
  std::string_view base = base_of(path);
  // A base counts as a major version when it is 'v' followed by at least one digit and nothing
  // else; a lone "v" or "v2x" does not.
  if (base.size() > 1 && base[0] == 'v' &&
      std::all_of(base.begin() + 1, base.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    size_t slash = path.rfind('/');
    // A version element with no slash before it, as in the path "v2", stays the base.
    if (slash != std::string_view::npos) base = base_of(path.substr(0, slash));
  }
  // The prefix goes before the cut, so "go-bar" gives bar rather than go.
  if (base.substr(0, 3) == "go-") base.remove_prefix(3);
  size_t i = 0;
  while (i < base.size() && IsIdentChar(base[i])) ++i;
  return std::string(base.substr(0, i));
}

bool IsStandardImport(std::string_view path) {
  // The first element is the text before the first '/', or the whole path when there is none:
  // "net/http" gives net, with no dot, so it is standard, while "example.com/x" gives example.com
  // and is not; "C" counts as standard.
  std::string_view first = path.substr(0, path.find('/'));
  return first.find('.') == std::string_view::npos;
}

std::optional<std::string> RewriteImports(const File& file, const ImportOptions& options) {
  return ImportRewriter(file, options).Run();
}

}  // namespace vantor::codegen::golang::format
