#pragma once
// The Go support library (the folder golib/ of the source tree: its sources without tests, go.mod
// and read-me), built into the binary by scripts/embed-files.cmake, so that generated projects
// carry it with no file of the source tree read at run time.
#include <string_view>
#include <vector>

namespace vantor::go_service::project {

struct SupportLibraryFile {
  std::string_view name;   // "/"-separated path inside the library ("log/log.go")
  std::string_view bytes;  // its whole content
};

// Every file of the library, sorted by path.
const std::vector<SupportLibraryFile>& EmbeddedSupportLibrary();

}  // namespace vantor::go_service::project
