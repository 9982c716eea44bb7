// Feeds arbitrary bytes through the description reader as description files of a small,
// otherwise valid description folder held in memory. The input is one or more parts separated by
// NUL bytes; the first byte of a part picks the file it replaces (the project file, a schema, a
// method, an attribute, a service or an HTTP API file) and the rest is its text, so one input can
// change several files that refer to each other. Every outcome but a vantor::Error is a finding.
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
    {"services/s/service.yaml", "metadata:\n  name: s\n"},
    {"api/http/s.yaml",
     "metadata:\n  service: s\n  path: /s\n  endpoints:\n  - method: m\n    route:\n      get: "
     "/{x}\n"},
};

// The folder every input starts from; each input replaces one file of a copy.
const vantor::dsl::MemoryReader& Folder() {
  static const vantor::dsl::MemoryReader folder = [] {
    vantor::dsl::MemoryReader m;
    m.Add("d/schemas/b.yaml", "metadata:\n  name: b\n  attributes:\n    - name: n\n");
    m.Add("d/attributes/more/x.yaml", "metadata:\n  description: d\n");
    for (const File& f : kFiles) m.Add(std::string("d/") + f.path, f.text);
    return m;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vantor::dsl::MemoryReader files = Folder();
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start < input.size();) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    if (end > start) {
      const File& file =
          kFiles[static_cast<unsigned char>(input[start]) % (sizeof kFiles / sizeof kFiles[0])];
      files.Add(std::string("d/") + file.path, input.substr(start + 1, end - start - 1));
    }
    start = end + 1;
  }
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
