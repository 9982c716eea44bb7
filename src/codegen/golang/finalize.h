#pragma once
// The last step of every generated Go file: the imports its appended sections need joined to its
// import block, unused imports dropped, imports sorted and grouped, gofmt layout.
#include <string>
#include <string_view>
#include <vector>

#include "codegen/file.h"
#include "codegen/golang/import_spec.h"

namespace vantor::codegen::golang {

// Formats a Go source file's full text before it is written. Throws Error when the text does not
// parse.
std::string FinalizeGoSource(std::string_view content, const std::string& path,
                             const std::vector<ImportSpec>& imports);

// The finaliser a Go File carries: FinalizeGoSource with `imports`, the imports its sections use
// that an existing file they are appended to may lack.
File::Finalizer GoFinalizer(std::vector<ImportSpec> imports = {});

// A Go file of `sections` under `path` (relative to the output folder), written only when nothing
// exists there yet.
File NewGoFile(std::string path, std::vector<SectionTemplate> sections);

}  // namespace vantor::codegen::golang
