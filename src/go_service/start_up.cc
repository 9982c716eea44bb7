/*
 * Lets generators add a blank import to a start-up file that already exists in the output
 * directory. ReadStartUp fetches the text and attaches the path to read errors. ImportsBlank
 * parses it as Go to see whether `_ "path"` is already imported. BlankImportAddition returns a
 * File only when the file exists and lacks that import, and the File's finalizer inserts the
 * import.
 */
#include "go_service/start_up.h"

#include "base/error.h"
#include "codegen/golang/finalize.h"
#include "codegen/golang/format/parser.h"
#include "codegen/golang/import_spec.h"

namespace vantor::go_service {

bool ImportsBlank(const std::string& source, const std::string& path) {
  namespace format = codegen::golang::format;
  const format::ParseResult parsed = format::ParseFile(source);
  // A file that does not parse counts as lacking the import, so the addition still goes ahead.
  if (!parsed.file) return false;
  // The exact quoted literal is compared, so "a/routers" does not match "a/routers/v2" or
  // "x/a/routers".
  const std::string quoted = "\"" + path + "\"";
  for (const format::Node* decl : parsed.file->decls) {
    if (decl->kind != format::NodeKind::kGenDecl) continue;
    for (const format::Node* spec : static_cast<const format::GenDecl*>(decl)->specs) {
      if (spec->kind != format::NodeKind::kImportSpec) continue;
      const auto* import = static_cast<const format::ImportSpec*>(spec);
      // The import must be named "_"; a plain import of the same path does not count.
      if (import->name != nullptr && import->name->name == "_" && import->path != nullptr &&
          import->path->value == quoted) {
        return true;
      }
    }
  }
  return false;
}

std::optional<std::string> ReadStartUp(const dsl::FileReader& files, const std::string& out_dir,
                                       const std::string& relative_path) {
  const std::string abs = out_dir + "/" + relative_path;
  try {
    // An absent file comes back as an empty optional; only a read Error is rethrown with the
    // absolute path in front.
    return files.Read(abs);
  } catch (const Error& e) {
    throw Error("open " + abs + ": 无法读取启动文件: " + e.what());
  }
}

std::optional<codegen::File> BlankImportAddition(const dsl::FileReader& files,
                                                 const std::string& out_dir,
                                                 const std::string& relative_path,
                                                 const std::string& import_path) {
  const std::optional<std::string> source = ReadStartUp(files, out_dir, relative_path);
  if (!source || ImportsBlank(*source, import_path)) return std::nullopt;
  codegen::File f;
  f.RelativePath = relative_path;
  // The File carries no content of its own, only a finalizer that adds the import to the existing
  // text.
  f.FinalizeFunc = codegen::golang::GoFinalizer({codegen::golang::NewImport("_", import_path)});
  return f;
}

}  // namespace vantor::go_service
