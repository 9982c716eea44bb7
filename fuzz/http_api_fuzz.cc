// Feeds arbitrary bytes through the description reader as the HTTP API file of a small, otherwise
// valid description folder held in memory, then through the prepare and finalize passes that derive
// parameters, bodies and responses. Every outcome but a vantor::Error is a finding (a vantor::Fault
// included).
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "dsl/engine/engine.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "dsl/parser/register.h"
#include "validate/validate.h"

namespace {

// Schemas that nest and refer to themselves, a method with a payload and a result of them, and an
// attribute file for "ref".
const vantor::dsl::MemoryReader& Folder() {
  static const vantor::dsl::MemoryReader folder = [] {
    vantor::dsl::MemoryReader m;
    m.Add("d/project.yaml", "metadata:\n  name: shop\n");
    m.Add("d/schemas/a.yaml",
          "metadata:\n  name: a\n  attributes:\n    - name: id\n      type:\n        primitive: "
          "int64\n    - name: b\n      type:\n        schema: b\n    - name: self\n      type:\n"
          "        array: a\n");
    m.Add("d/schemas/b.yaml", "metadata:\n  name: b\n  attributes:\n    - name: n\n");
    m.Add("d/attributes/x.yaml",
          "metadata:\n  name: x\n  required: true\n  type:\n    primitive: int\n");
    m.Add("d/services/s/service.yaml", "metadata:\n  name: s\n");
    m.Add("d/services/s/methods/m.yaml",
          "metadata:\n  name: m\n  type: query\n  payload:\n    - ref: x\n    - name: id\n"
          "      required: true\n    - name: a\n      type:\n        schema: a\n  result:\n"
          "    - name: items\n      type:\n        array: a\n");
    m.Add("d/services/s/methods/n.yaml",
          "metadata:\n  name: n\n  type: command\n  payload:\n    - name: b\n      type:\n"
          "        schema: b\n");
    return m;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantor::dsl::MemoryReader files = Folder();
  files.Add("d/api/http/s.yaml", std::string(reinterpret_cast<const char*>(data), size));
  vantor::dsl::expr::RootExpr root;
  vantor::dsl::DslContext ctx;
  ctx.RegisterRoot(&root);
  vantor::dsl::parser::RegisterParsers(ctx, &root, "d", files);
  try {
    ctx.RunDSL();
    // Full paths and parameter splits are computed on demand by the generators.
    for (auto* service : root.API->HTTP->Services) {
      for (auto* endpoint : service->HTTPEndpoints) {
        endpoint->PathParams();
        endpoint->QueryParams();
        for (auto* route : endpoint->Routes) route->FullPaths();
      }
    }
  } catch (const vantor::Error&) {
  }
  // The same folder read by `vantor validate`, which reads on after each problem: it records
  // errors and must neither throw nor crash on what is left.
  vantor::validate::Validate("d", files);
  return 0;
}
