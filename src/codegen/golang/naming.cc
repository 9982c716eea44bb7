/*
 * Turns description names into Go identifiers and literal text for generated code. Goify
 * camel-cases a name and appends "_" when the result is in the ReservedGo table. IsIdentifier
 * checks lexical form and keywords, and RequireIdentifier and CheckedPackagePath build on it to
 * reject bad names and import paths with an Error. GoStringContent escapes arbitrary text for a
 * quoted Go string.
 */
#include "codegen/golang/naming.h"

#include <algorithm>

#include "base/error.h"
#include "codegen/naming.h"

namespace vantor::codegen::golang {

const std::map<std::string, bool>& ReservedGo() {
  // Built once, on first call, by the lambda and kept for the program's life. Only the keys
  // matter; every value is true.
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
  // Only a colon after the first character splits the name. "x:y" keeps "x", while ":x" has its
  // colon at 0 and goes to CamelCase whole.
  std::string part = colon != std::string::npos && colon > 0 ? str.substr(0, colon) : str;
  std::string id = CamelCase(part, first_upper);
  if (id.empty()) return first_upper ? "Val" : "val";
  // The check runs on the camel-cased form, so "string" lowered gives "string_", but upper gives
  // "String", which is not listed.
  if (ReservedGo().count(id)) id += '_';
  return id;
}

bool IsIdentifier(const std::string& name) {
  static const char* const kKeywords[] = {
      "break",  "case",        "chan", "const",   "continue", "default", "defer",
      "else",   "fallthrough", "for",  "func",    "go",       "goto",    "if",
      "import", "interface",   "map",  "package", "range",    "return",  "select",
      "struct", "switch",      "type", "var"};
  if (name.empty()) return false;
  for (const char* k : kKeywords) {
    if (name == k) return false;
  }
  auto letter = [](unsigned char c) {
    // Every byte at or above 0x80 counts as a letter, so multi-byte UTF-8 passes without decoding.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
  };
  if (!letter(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

const std::string& RequireIdentifier(const std::string& what, const std::string& name,
                                     std::initializer_list<const char*> taken) {
  bool ok = IsIdentifier(name);
  for (const char* t : taken) ok = ok && name != t;
  if (!ok) throw Error(what + " \"" + name + "\" 不能用作生成代码中的Go标识符，请修改描述中的名称");
  return name;
}

std::string GoStringContent(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c == '\n' || c == '\r' || c == '\t') {
      out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
      ++i;
      continue;
    }
    // The length of a well-formed UTF-8 sequence starting here, or 0.
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    // Each continuation byte must exist and match 10xxxxxx. A broken or truncated tail drops len
    // to 0, so only the lead byte is escaped and scanning resumes at the next byte.
    for (size_t k = 1; len > 0 && k < len; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 0;
    }
    // Invalid bytes and ASCII controls other than the three handled above become two-digit
    // lowercase escapes; for example, 0x7F becomes "\x7f".
    if (len == 0 || (len == 1 && (c < 0x20 || c == 0x7F))) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
      continue;
    }
    out.append(text, i, len);
    i += len;
  }
  return out;
}

std::string CheckedPackagePath(const std::string& what, const std::string& path) {
  std::string clean;
  size_t start = 0;
  // Using <= lets the text after the last slash be examined as a final segment. An empty path
  // yields one empty segment and returns "".
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string segment = path.substr(start, slash - start);
    if (!segment.empty()) {
      // Import paths are ASCII, whatever identifiers may hold.
      const bool ascii = std::all_of(segment.begin(), segment.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (!ascii || !IsIdentifier(segment)) {
        throw Error(what + " \"" + path + "\" 的一段 \"" + segment +
                    "\" 不能用作生成代码中的Go包名，请修改描述中的名称");
      }
      clean += (clean.empty() ? "" : "/") + segment;
    }
    start = slash + 1;
  }
  return clean;
}

}  // namespace vantor::codegen::golang
