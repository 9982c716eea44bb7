#include "codegen/go_finalize.h"

#if __has_include("codegen/format/finalize.h")
#include "codegen/format/finalize.h"
#define VANTOR_HAVE_GO_FORMATTER 1
#endif

namespace vantor::codegen {

std::string FinalizeGoSource(std::string_view content, const std::string& path) {
#ifdef VANTOR_HAVE_GO_FORMATTER
  return format::FinalizeGolangSource(content, path);
#else
  (void)path;
  return std::string(content);
#endif
}

}  // namespace vantor::codegen
