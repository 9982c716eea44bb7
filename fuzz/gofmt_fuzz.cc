// Fuzz target of the Go formatter: any input either formats or is rejected with an Error, and
// formatting the formatter's own output changes nothing. Seeds: the regression inputs in
// fuzz/corpus/gofmt and the formatter's test fixtures, e.g.
//   build-fuzz/gofmt_fuzz fuzz/corpus/gofmt tests/fixtures/gofmt
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "codegen/golang/format/finalize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string once;
  try {
    once = vantor::codegen::golang::format::FinalizeGolangSource(input, "fuzz.go");
  } catch (const vantor::Error&) {
    return 0;
  }
  std::string twice;
  try {
    twice = vantor::codegen::golang::format::FinalizeGolangSource(once, "fuzz.go");
  } catch (const vantor::Error&) {
    std::abort();  // our own output must parse
  }
  if (twice != once) std::abort();
  return 0;
}
