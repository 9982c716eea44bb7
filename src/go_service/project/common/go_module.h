#pragma once
// The project's Go module: go.mod, an empty go.sum, and the support library it carries under
// third_party/ when it uses ours.
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::common {

// Where a project keeps its copy of the support library.
inline constexpr char kSupportLibraryFolder[] = "third_party/drumelib";

// Whether generated projects carry the support library: only ours, the one embedded in vantor;
// a library of another module path is the user's to bring.
bool CarriesSupportLibrary(const Settings& settings);

// go.mod: module *repository*, go 1.19, a require of every module generated code imports and of
// the support library, which a carried copy replaces.
codegen::File GoModFile(const dsl::expr::ProjectExpr& project, const Settings& settings);
// go.sum, empty: `go mod tidy` fills it, and the Dockerfile copies it before that.
codegen::File GoSumFile();
// One file per file of the embedded library, under kSupportLibraryFolder, copied byte for byte
// (the Go sources through the same formatting as every generated Go file, which leaves gofmt'd
// text as it is).
std::vector<codegen::File> SupportLibraryFiles();

}  // namespace vantor::go_service::project::common
