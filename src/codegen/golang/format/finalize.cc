#include "codegen/golang/format/finalize.h"

#include <memory>

#include "base/error.h"
#include "codegen/golang/format/ast.h"
#include "codegen/golang/format/imports.h"
#include "codegen/golang/format/parser.h"
#include "codegen/golang/format/printer.h"

namespace vantor::codegen::golang::format {
namespace {

constexpr size_t kMaxReportedErrors = 10;

std::unique_ptr<File> ParseOrThrow(std::string_view content, const std::string& path) {
  ParseResult result = ParseFile(content);
  if (result.file != nullptr) return std::move(result.file);
  LineTable lines(content);
  std::string errors;
  for (size_t i = 0; i < result.errors.size() && i < kMaxReportedErrors; ++i) {
    const SyntaxError& e = result.errors[i];
    Position p = lines.At(std::min<int>(e.offset, static_cast<int>(content.size())));
    if (i > 0) errors += '\n';
    errors +=
        path + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + e.message;
  }
  throw Error(errors + "\n========\nContent:\n" + std::string(content));
}

// Sorting imports pulls a block's ")" up to the line after its last spec: lines between them
// (blank, or holding comments) are joined into that one line. Trailing comments therefore count
// as on the line of ")" yet at another column, and keep the block's indentation.
void PullUpImportBlockEnds(File& file) {
  LineTable& lines = *file.lines;
  for (const Node* d : file.decls) {
    const GenDecl* g = As<GenDecl>(d);
    if (g == nullptr || g->tok != Tok::kImport) break;  // imports come first
    if (g->lparen < 0 || g->specs.empty()) continue;
    int last = lines.Line(g->specs.back()->pos);
    for (int rparen = lines.Line(g->rparen); rparen > last + 1; --rparen) {
      lines.MergeLine(rparen - 1);
    }
  }
}

std::string Format(std::string_view content, const std::string& path,
                   const ImportOptions& options) {
  std::unique_ptr<File> file = ParseOrThrow(content, path);
  if (std::optional<std::string> rewritten = RewriteImports(*file, options)) {
    file = ParseOrThrow(*rewritten, path);
  }
  PullUpImportBlockEnds(*file);
  return PrintFile(*file);
}

}  // namespace

std::string FinalizeGolangSource(std::string_view content, const std::string& path) {
  const ImportOptions options{.drop_unused = true, .group_std = true};
  std::string out = Format(content, path, options);
  if (out == content) return out;
  // gofmt's layout is not always a fixed point: a comment that reaches the first column only in
  // the output is a doc comment, and rewritten, only on the next pass; a rewritten doc comment
  // can read differently again. Written files must be stable, so passes repeat until nothing
  // changes (in practice the second pass already changes nothing).
  constexpr int kMaxPasses = 5;
  for (int pass = 1; pass < kMaxPasses; ++pass) {
    std::string next = Format(out, path, options);
    if (next == out) break;
    out = std::move(next);
  }
  return out;
}

std::string FormatGolangSource(std::string_view content, const std::string& path) {
  return Format(content, path, ImportOptions{});
}

}  // namespace vantor::codegen::golang::format
