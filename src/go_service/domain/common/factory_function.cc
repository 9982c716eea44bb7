/*
 * Decides what to append to a factory file. DeclaresFunction scans the existing text line by line
 * for a top-level declaration. FactoryFunctionFile reads the file through the reader and returns
 * nothing when the function is already declared. Otherwise it returns a File holding the
 * function's section, preceded by the header only when the file is absent, with a finalizer that
 * merges the function's imports.
 */
#include "go_service/domain/common/factory_function.h"

#include "base/error.h"
#include "codegen/golang/finalize.h"

namespace vantor::go_service::domain::common {

namespace {

// Only spaces and tabs count as blanks, so a declaration never spans lines.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool DeclaresFunction(const std::string& source, const std::string& name) {
  // Only a declaration at the start of a line counts: a call or a comment naming the function
  // does not. One pass over the text, whatever it holds.
  const size_t n = source.size();
  for (size_t line = 0; line < n;) {
    // "func" must begin the line; an indented func or a comment line does not match.
    if (source.compare(line, 4, "func") == 0) {
      size_t k = line + 4;
      const size_t after_func = k;
      while (k < n && IsBlank(source[k])) ++k;
      // At least one blank must follow "func", and "(" must follow the name, so "CreateXV2(" does
      // not match "CreateX". A method such as "func (r *T) Name(" also fails, because a "(" comes
      // right after the blanks.
      if (k > after_func && source.compare(k, name.size(), name) == 0) {
        k += name.size();
        while (k < n && IsBlank(source[k])) ++k;
        if (k < n && source[k] == '(') return true;
      }
    }
    const size_t newline = source.find('\n', line);
    // A last line without a newline ends the scan after it has been checked.
    if (newline == std::string::npos) break;
    line = newline + 1;
  }
  return false;
}

std::optional<codegen::File> FactoryFunctionFile(const dsl::FileReader& files,
                                                 const std::string& out_dir,
                                                 const std::string& path,
                                                 const codegen::SectionTemplate& header,
                                                 FactoryFunction function) {
  codegen::File file;
  file.RelativePath = path;
  const std::string existing = out_dir + "/" + path;
  std::optional<std::string> content;
  try {
    // A read failure is rethrown with the file path in front of it. A missing file gives an empty
    // optional instead.
    content = files.Read(existing);
  } catch (const Error& e) {
    throw Error("open " + existing + ": 无法读取工厂文件: " + e.what());
  }
  if (content) {
    if (DeclaresFunction(*content, function.Name)) return std::nullopt;
  } else {
    file.SectionTemplates.push_back(header);
  }
  file.SectionTemplates.push_back(std::move(function.Section));
  // The imports are merged when the file is rendered, so appending to an existing file still
  // yields a complete import block.
  file.FinalizeFunc = codegen::golang::GoFinalizer(std::move(function.Imports));
  return file;
}

}  // namespace vantor::go_service::domain::common
