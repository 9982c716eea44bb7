#pragma once
// The import entry of generated Go code, shared by the header section, the sections appended to
// existing files and the formatter that adds them to an import block.
#include <string>
#include <utility>

namespace vantor::codegen::golang {

struct ImportSpec {
  std::string Name;  // alias; empty for none
  std::string Path;
  // The import line text: "\"path\"" or "alias \"path\"".
  std::string Code() const {
    return Name.empty() ? "\"" + Path + "\"" : Name + " \"" + Path + "\"";
  }
  bool operator==(const ImportSpec&) const = default;
};

inline ImportSpec SimpleImport(std::string path) { return {"", std::move(path)}; }
inline ImportSpec NewImport(std::string name, std::string path) {
  return {std::move(name), std::move(path)};
}

}  // namespace vantor::codegen::golang
