#include "go_service/start_up.h"

#include "base/error.h"
#include "codegen/golang/finalize.h"
#include "codegen/golang/import_spec.h"

namespace vantor::go_service {

bool ImportsBlank(const std::string& source, const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const size_t n = source.size();
  for (size_t line = 0; line < n;) {
    size_t k = line;
    while (k < n && blank(source[k])) ++k;
    if (source.compare(k, 6, "import") == 0 && k + 6 < n && blank(source[k + 6])) {
      k += 6;
      while (k < n && blank(source[k])) ++k;
    }
    if (k < n && source[k] == '_' && k + 1 < n && blank(source[k + 1])) {
      ++k;
      while (k < n && blank(source[k])) ++k;
      if (source.compare(k, quoted.size(), quoted) == 0) return true;
    }
    const size_t newline = source.find('\n', line);
    if (newline == std::string::npos) break;
    line = newline + 1;
  }
  return false;
}

std::optional<std::string> ReadStartUp(const dsl::FileReader& files, const std::string& out_dir,
                                       const std::string& relative_path) {
  const std::string abs = out_dir + "/" + relative_path;
  try {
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
  f.FinalizeFunc = codegen::golang::GoFinalizer({codegen::golang::NewImport("_", import_path)});
  return f;
}

}  // namespace vantor::go_service
