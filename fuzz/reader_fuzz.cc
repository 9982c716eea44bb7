// Feeds arbitrary bytes through the description reader as one description file of a small,
// otherwise valid description folder. The first byte picks the file: the project file, a schema
// file, a method file or an attribute file. Every outcome but a vantor::Error is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "dsl/engine/engine.h"
#include "dsl/engine/error.h"
#include "dsl/expr/root.h"
#include "dsl/parser/register.h"

namespace {

struct File {
  const char* path;
  const char* text;
};

constexpr File kFiles[] = {
    {"project.yaml", "metadata:\n  name: shop\n  contact:\n    name: Ann\n"},
    {"schemas/a.yaml",
     "metadata:\n  name: a\n  attributes:\n    - ref: x\n    - name: b\n      type:\n        "
     "schema: b\n  combines:\n    - name: b\n"},
    {"services/s/methods/m.yaml",
     "metadata:\n  name: m\n  type: query\n  payload:\n    - ref: x\n  result:\n    - name: a\n"
     "      type:\n        array: a\n"},
    {"attributes/x.yaml", "metadata:\n  name: x\n  required: true\n  type:\n    primitive: int\n"},
};

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The folder lives for the whole fuzzing process; each input changes one file and restores it.
const std::string& Folder() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() /
                     ("vantor_reader_fuzz_" + std::to_string(getpid())))
                        .string();
    for (const char* sub : {"schemas", "services/s/methods", "attributes/more", "api/http"}) {
      std::filesystem::create_directories(d + "/" + sub);
    }
    Write(d + "/schemas/b.yaml", "metadata:\n  name: b\n  attributes:\n    - name: n\n");
    Write(d + "/services/s/service.yaml", "metadata:\n  name: s\n");
    Write(d + "/attributes/more/x.yaml", "metadata:\n  description: d\n");
    for (const File& f : kFiles) Write(d + "/" + f.path, f.text);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const File& file = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
  const std::string path = Folder() + "/" + file.path;
  Write(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  {
    vantor::dsl::expr::RootExpr root;
    vantor::dsl::DslContext ctx;
    ctx.RegisterRoot(&root);
    vantor::dsl::parser::RegisterParsers(ctx, &root, Folder());
    try {
      ctx.RunDSL();
    } catch (const vantor::Error&) {
    }
  }
  Write(path, file.text);
  return 0;
}
