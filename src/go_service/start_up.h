#pragma once
// Additions other generators make to the start-up files `gen go-project` wrote: a blank import
// (the routers, the beego ORM models) and the go-pg table registrations. Each is added once and
// only to a file that exists; nothing of the file is changed or removed.
#include <optional>
#include <string>

#include "codegen/file.h"
#include "dsl/engine/file_reader.h"

namespace vantor::go_service {

// The text of the start-up file at `relative_path` under `out_dir`, or nothing when it is absent;
// Error naming the file when it cannot be read.
std::optional<std::string> ReadStartUp(const dsl::FileReader& files, const std::string& out_dir,
                                       const std::string& relative_path);

// Whether the Go file `source` imports `path` for its side effects (`_ "path"`), as Go parses it:
// a commented-out import or one inside a string does not count; a file that does not parse has
// none (the formatter then reports it when the import is added).
bool ImportsBlank(const std::string& source, const std::string& path);

// The start-up file at `relative_path` with `_ "import_path"` added, when it exists and lacks it.
std::optional<codegen::File> BlankImportAddition(const dsl::FileReader& files,
                                                 const std::string& out_dir,
                                                 const std::string& relative_path,
                                                 const std::string& import_path);

}  // namespace vantor::go_service
