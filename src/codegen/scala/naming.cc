/*
 * Decides how a description name is written in Scala: plain, in backticks, or refused. It also
 * escapes text for string literals. Ident is for names already checked, so a bad name there is a
 * Fault, while the Require functions give the user an Error that quotes the name.
 */
#include "codegen/scala/naming.h"

#include "base/error.h"
#include "codegen/naming.h"

namespace vantor::codegen::scala {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// An ASCII letter (or "_" when allowed), then ASCII letters, digits and "_".
bool IsWord(const std::string& name, bool underscore_first) {
  if (name.empty()) return false;
  // With underscore_first false, "_x" fails here; with it true, "_" alone passes this check.
  if (!IsAsciiLetter(name[0]) && !(underscore_first && name[0] == '_')) return false;
  for (char c : name) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
  }
  return true;
}

// Used in every message, so the offending name appears between quotes.
std::string Quoted(const std::string& name) { return "\"" + Printable(name) + "\""; }

}  // namespace

const std::set<std::string>& ReservedWords() {
  static const std::set<std::string> words = {
      "abstract", "case",     "catch",   "class",   "def",       "do",      "else",
      "extends",  "false",    "final",   "finally", "for",       "forSome", "if",
      "implicit", "import",   "lazy",    "macro",   "match",     "new",     "null",
      "object",   "override", "package", "private", "protected", "return",  "sealed",
      "super",    "this",     "throw",   "trait",   "try",       "true",    "type",
      "val",      "var",      "while",   "with",    "yield",     "_"};
  return words;
}

bool IsPlainIdentifier(const std::string& name) {
  // A trailing underscore is refused even without a keyword, so "name_" becomes `name_`; "_" fails
  // twice, by its last character and as a reserved word.
  return IsWord(name, true) && name.back() != '_' && ReservedWords().count(name) == 0;
}

bool IsQuotable(const std::string& name) {
  if (name.empty()) return false;
  // Bytes are checked one by one, so UTF-8 names such as "名字" pass; only backticks, bytes below
  // 0x20 and 0x7f fail.
  for (unsigned char c : name) {
    if (c == '`' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::string Ident(const std::string& name) {
  if (IsPlainIdentifier(name)) return name;
  // A Fault rather than an Error: a name that reaches here unquotable was never passed through
  // RequireQuotable.
  if (!IsQuotable(name)) throw Fault("scala: name " + Quoted(name) + " was not checked");
  return "`" + name + "`";
}

void RequireQuotable(const std::string& what, const std::string& name) {
  if (!IsQuotable(name)) {
    throw Error(what + " " + Quoted(name) +
                " 不能写成Scala标识符（名称为空，或含有反引号、控制字符），请修改描述中的名称");
  }
}

const std::string& RequireWord(const std::string& what, const std::string& name) {
  if (!IsWord(name, false)) {
    throw Error(what + " " + Quoted(name) +
                " 不能用在生成的Scala名称中（须以英文字母开头，只含英文字母、数字和下划线），"
                "请修改描述中的名称");
  }
  return name;
}

const std::string& RequirePackageSegment(const std::string& what, const std::string& segment) {
  // IsPlainIdentifier has already ruled out an empty segment, so segment[0] is in range; it admits
  // a leading "_", which this check refuses.
  if (!IsPlainIdentifier(segment) || segment[0] == '_') {
    throw Error(
        what + " " + Quoted(segment) +
        " 不能用作Scala包名（须以英文字母开头，只含英文字母、数字和下划线，且不是Scala关键字）");
  }
  return segment;
}

std::string StringContent(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace vantor::codegen::scala
