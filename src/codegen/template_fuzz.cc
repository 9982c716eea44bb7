// Any source either parses or faults, and any parsed template either runs or fails with an
// error: no crash, no hang, no leak. Sources are kept short because nested ranges multiply the
// work by design.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "codegen/file.h"
#include "codegen/template.h"

namespace {

using vantor::codegen::List;
using vantor::codegen::Map;
using vantor::codegen::Record;
using vantor::codegen::Template;
using vantor::codegen::Value;

Value Data() {
  Record item;
  item.Set("Name", "Id").Set("Required", true).Set("Size", 3);
  Map meta;
  meta.entries["name"] = Value("shop");
  meta.entries["tags"] = Value(List{Value("a"), Value(1), Value()});
  Record data;
  data.Set("Name", "Order")
      .Set("Count", 2)
      .Set("Flag", false)
      .Set("Items", List{Value(item), Value(item)})
      .Set("Meta", Value(meta))
      .Set("Empty", List{});
  return Value(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size > 512) return 0;
  static const Value kData = Data();
  std::string source(reinterpret_cast<const char*>(bytes), size);
  try {
    Template t = Template::Parse("fuzz", source, vantor::codegen::TemplateFuncs());
    // Built-ins run leniently; a user's template runs strictly, where a missing field or a
    // range over a non-list is an error naming the place.
    std::string out;
    t.Execute(kData, out);
    out.clear();
    try {
      t.Execute(kData, out, true);
    } catch (const vantor::Error&) {
    }
  } catch (const vantor::Fault&) {
  } catch (const vantor::Error&) {
  }
  return 0;
}
