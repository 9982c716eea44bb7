#include "codegen/golang/naming.h"

#include "codegen/naming.h"

namespace vantor::codegen::golang {

const std::map<std::string, bool>& ReservedGo() {
  static const std::map<std::string, bool> kTable = [] {
    std::map<std::string, bool> m;
    for (const char* w :
         {// predeclared types
          "bool", "byte", "complex128", "complex64", "float32", "float64", "int", "int16", "int32",
          "int64", "int8", "rune", "string", "uint", "uint16", "uint32", "uint64", "uint8",
          "uintptr",
          // keywords
          "break", "case", "chan", "const", "continue", "default", "defer", "delete", "else",
          "fallthrough", "for", "func", "go", "goto", "if", "import", "interface", "map", "package",
          "range", "return", "select", "struct", "switch", "type", "var",
          // predeclared names
          "true", "false", "iota", "nil",
          // package names generated code imports
          "fmt", "http", "json", "os", "url", "time"}) {
      m[w] = true;
    }
    return m;
  }();
  return kTable;
}

std::string Goify(const std::string& str, bool first_upper) {
  if (str.empty()) return "";
  size_t colon = str.find(':');
  std::string part = colon != std::string::npos && colon > 0 ? str.substr(0, colon) : str;
  std::string id = CamelCase(part, first_upper, true);
  if (id.empty()) return first_upper ? "Val" : "val";
  if (ReservedGo().count(id)) id += '_';
  return id;
}

}  // namespace vantor::codegen::golang
