// Feeds arbitrary bytes through the description reader as one description file of a small,
// otherwise valid description folder held in memory. The first byte picks the file: the project
// file, a schema file, a method file or an attribute file. Every outcome but a vantor::Error is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "dsl/engine/engine.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"
#include "dsl/parser/register.h"
#include "validate/validate.h"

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

// The folder every input starts from; each input replaces one file of a copy.
const vantor::dsl::MemoryReader& Folder() {
  static const vantor::dsl::MemoryReader folder = [] {
    vantor::dsl::MemoryReader m;
    m.Add("d/schemas/b.yaml", "metadata:\n  name: b\n  attributes:\n    - name: n\n");
    m.Add("d/services/s/service.yaml", "metadata:\n  name: s\n");
    m.Add("d/attributes/more/x.yaml", "metadata:\n  description: d\n");
    m.Add("d/api/http/.keep", "");
    for (const File& f : kFiles) m.Add(std::string("d/") + f.path, f.text);
    return m;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const File& file = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
  vantor::dsl::MemoryReader files = Folder();
  files.Add(std::string("d/") + file.path,
            std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  vantor::dsl::expr::RootExpr root;
  vantor::dsl::DslContext ctx;
  ctx.RegisterRoot(&root);
  vantor::dsl::parser::RegisterParsers(ctx, &root, "d", files);
  try {
    ctx.RunDSL();
  } catch (const vantor::Error&) {
  }
  // The same folder read by `vantor validate`, which reads on after each problem: it records
  // errors and must neither throw nor crash on what is left.
  vantor::validate::Validate("d", files);
  return 0;
}
