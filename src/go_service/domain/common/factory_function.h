#pragma once
// Factory functions are not files of their own: each is appended to one of the factory files the
// project skeleton writes. Appending must leave a project that compiles, so a function the file
// already declares is not appended again, and a missing file is started with its header.
#include <optional>
#include <string>
#include <vector>

#include "codegen/file.h"
#include "codegen/golang/import_spec.h"
#include "dsl/engine/file_reader.h"

namespace vantor::go_service::domain::common {

// A function appended to a factory file, with the imports its code uses.
struct FactoryFunction {
  std::string Name;  // the function it declares
  codegen::SectionTemplate Section;
  std::vector<codegen::golang::ImportSpec> Imports;
};

// Whether Go `source` declares the top-level function `name`.
bool DeclaresFunction(const std::string& source, const std::string& name);

// The File that appends `function` to the factory file `path` of the project under `out_dir`, as
// `files` sees it: nothing when that file already declares it; when the file is missing, `header`
// comes first. The function's imports join the file's import block when it is rendered.
std::optional<codegen::File> FactoryFunctionFile(const dsl::FileReader& files,
                                                 const std::string& out_dir,
                                                 const std::string& path,
                                                 const codegen::SectionTemplate& header,
                                                 FactoryFunction function);

}  // namespace vantor::go_service::domain::common
