/*
 * Recognises the two build constraint line forms by prefix, and requires the prefix to be followed
 * by nothing, a space or a tab.
 */
#include "codegen/format/build_constraint.h"

namespace vantor::codegen::format {
namespace {

bool HasDirective(std::string_view text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  std::string_view rest = text.substr(prefix.size());
  // "//go:build linux" and a bare "//go:build" match, but "//go:buildx" does not.
  return rest.empty() || rest[0] == ' ' || rest[0] == '\t';
}

}  // namespace

bool IsGoBuildLine(std::string_view text) { return HasDirective(text, "//go:build"); }
bool IsPlusBuildLine(std::string_view text) { return HasDirective(text, "// +build"); }

}  // namespace vantor::codegen::format
