#include "mavren/codegen/layout.h"

#include <filesystem>

#include "dsl/engine/error.h"

namespace vantor::mavren {

// TODO: fail with the reader's own messages (its file lookup and folder listing) once it lands.
void CheckLayout(const std::string& drume_dir) {
  namespace fs = std::filesystem;
  bool found = false;
  for (const char* ext : {"json", "toml", "yaml", "yml", "properties", "props", "prop", "hcl"}) {
    if (fs::is_regular_file(drume_dir + "/project." + ext)) found = true;
  }
  if (!found) {
    throw Error("Fatal error config filefuns: project file not found in \"" + drume_dir + "\" \n");
  }
  for (const char* folder : {"/schemas", "/services", "/api/http"}) {
    if (!fs::is_directory(drume_dir + folder)) {
      throw Error("cannot list folder \"" + drume_dir + folder + "\"");
    }
  }
}

}  // namespace vantor::mavren
