#include "codegen/golang/format/add_imports.h"

#include "codegen/golang/format/ast.h"
#include "codegen/golang/format/imports.h"
#include "codegen/golang/format/parser.h"

namespace vantor::codegen::golang::format {
namespace {

// Path literal of a spec without its quotes (either kind of quote).
std::string_view Unquote(std::string_view lit) {
  return lit.size() >= 2 ? lit.substr(1, lit.size() - 2) : lit;
}

// Where lines go to join the last line group of a parenthesised block: the start of the line
// holding ")" (a blank line before them would start a group of their own), else ")" itself with a
// line break first.
std::pair<size_t, std::string> BeforeClose(const std::string& src, const GenDecl& block,
                                           const std::string& lines) {
  size_t at = static_cast<size_t>(block.rparen);
  while (at > 0 && (src[at - 1] == ' ' || src[at - 1] == '\t')) --at;
  if (at > 0 && src[at - 1] == '\n') return {at, lines};
  return {static_cast<size_t>(block.rparen), "\n" + lines};
}

}  // namespace

std::string AddImports(std::string_view content, const std::vector<golang::ImportSpec>& imports) {
  if (imports.empty()) return std::string(content);
  ParseResult parsed = ParseFile(content);
  if (parsed.file == nullptr) return std::string(content);
  const File& file = *parsed.file;
  const std::string& src = file.source;

  const GenDecl* first = nullptr;
  std::vector<golang::ImportSpec> present;
  for (const Node* d : file.decls) {
    const GenDecl* g = As<GenDecl>(d);
    if (g == nullptr || g->tok != Tok::kImport) continue;
    if (first == nullptr) first = g;
    for (const Node* s : g->specs) {
      if (const ImportSpec* spec = As<ImportSpec>(s); spec && spec->path) {
        present.push_back({spec->name ? std::string(spec->name->name) : "",
                           std::string(Unquote(spec->path->value))});
      }
    }
  }
  std::string std_lines, other_lines;
  for (const golang::ImportSpec& imp : imports) {
    bool have = false;
    for (const golang::ImportSpec& p : present) have = have || p == imp;
    if (have) continue;
    present.push_back(imp);
    (IsStandardImport(imp.Path) ? std_lines : other_lines) += imp.Code() + "\n";
  }
  if (std_lines.empty() && other_lines.empty()) return std::string(content);

  std::string out(content);
  if (first == nullptr) {
    // A new block after the package clause.
    return out.insert(static_cast<size_t>(file.name->end),
                      "\n\nimport (\n" + std_lines + other_lines + ")\n");
  }
  if (first->lparen < 0) {
    // `import "x"` becomes a block holding the old spec and the new ones.
    const Node* only = first->specs.front();
    size_t len = static_cast<size_t>(only->end - only->pos);
    std::string old = src.substr(static_cast<size_t>(only->pos), len);
    return out.replace(static_cast<size_t>(only->pos), len,
                       "(\n" + old + "\n" + std_lines + other_lines + ")");
  }
  // In a block with standard imports, new standard ones join their line group; the rest go at
  // the end. Insert the later position first so the earlier offset stays valid.
  const Node* last_std = nullptr;
  for (const Node* s : first->specs) {
    const ImportSpec* spec = As<ImportSpec>(s);
    if (spec && spec->path && IsStandardImport(Unquote(spec->path->value))) last_std = s;
  }
  size_t std_at = std::string::npos;
  if (last_std != nullptr) {
    size_t eol = src.find('\n', static_cast<size_t>(last_std->end));
    if (eol < static_cast<size_t>(first->rparen)) std_at = eol + 1;
  }
  if (std_at == std::string::npos) {
    other_lines = std_lines + other_lines;
    std_lines.clear();
  }
  if (!other_lines.empty()) {
    auto [at, text] = BeforeClose(src, *first, other_lines);
    out.insert(at, text);
  }
  if (!std_lines.empty()) out.insert(std_at, std_lines);
  return out;
}

}  // namespace vantor::codegen::golang::format
