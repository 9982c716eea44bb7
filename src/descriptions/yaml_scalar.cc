#include "descriptions/yaml_scalar.h"

#include <cctype>
#include <set>

#include "base/error.h"

namespace vantor::descriptions {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether s[k..] is empty or an exponent ([eE][-+]?[0-9]+) to the end; `required` when the
// exponent must be there.
bool ExponentToEnd(const std::string& s, size_t k, bool required) {
  if (k == s.size()) return !required;
  if (s[k] != 'e' && s[k] != 'E') return false;
  ++k;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
  if (k == s.size()) return false;
  for (; k < s.size(); ++k) {
    if (!IsDigit(s[k])) return false;
  }
  return true;
}

// Whether every character of s from `from` on is accepted and there is at least one.
template <typename Accept>
bool AllFrom(const std::string& s, size_t from, Accept accept) {
  if (from >= s.size()) return false;
  for (size_t k = from; k < s.size(); ++k) {
    if (!accept(s[k])) return false;
  }
  return true;
}

// Plain texts that a YAML reader resolves to something other than text: the null, boolean,
// integer and float forms of both YAML 1.1 and 1.2, since readers differ in which they apply.
// Written as one pass over the text (a value may be tens of thousands of characters long).
bool ResolvesToNonText(const std::string& s) {
  static const std::set<std::string> kWords = {
      "~",  "null", "Null", "NULL", "y",    "Y",    "yes",  "Yes",   "YES",   "n",
      "N",  "no",   "No",   "NO",   "true", "True", "TRUE", "false", "False", "FALSE",
      "on", "On",   "ON",   "off",  "Off",  "OFF",  ".nan", ".NaN",  ".NAN"};
  if (kWords.count(s)) return true;
  const std::string rest = !s.empty() && (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
  if (rest == ".inf" || rest == ".Inf" || rest == ".INF") return true;
  if (rest.empty()) return false;
  auto digit_ = [](char c) { return IsDigit(c) || c == '_'; };
  if (rest.size() > 1 && rest[0] == '0') {
    if (rest[1] == 'x') {
      return AllFrom(
          rest, 2, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '_'; });
    }
    if (rest[1] == 'o')
      return AllFrom(rest, 2, [](char c) { return (c >= '0' && c <= '7') || c == '_'; });
    if (rest[1] == 'b')
      return AllFrom(rest, 2, [](char c) { return c == '0' || c == '1' || c == '_'; });
  }
  const size_t n = rest.size();
  if (rest[0] == '.') {  // .5, .5e3
    if (n < 2 || !IsDigit(rest[1])) return false;
    size_t k = 2;
    while (k < n && digit_(rest[k])) ++k;
    return ExponentToEnd(rest, k, false);
  }
  if (!IsDigit(rest[0])) return false;
  size_t k = 1;
  while (k < n && digit_(rest[k])) ++k;
  if (k == n) return true;  // an integer
  if (rest[k] == ':') {     // base 60: 1:30, 1:30:05.5
    while (k < n && rest[k] == ':') {
      ++k;
      if (k + 1 < n && rest[k] >= '0' && rest[k] <= '5' && IsDigit(rest[k + 1])) {
        k += 2;
      } else if (k < n && IsDigit(rest[k])) {
        ++k;
      } else {
        return false;
      }
    }
    if (k == n) return true;
    if (rest[k] != '.') return false;
    ++k;
    while (k < n && digit_(rest[k])) ++k;
    return k == n;
  }
  if (rest[k] == '.') {  // 1.5, 1., 1.5e3
    ++k;
    while (k < n && digit_(rest[k])) ++k;
    return ExponentToEnd(rest, k, false);
  }
  return ExponentToEnd(rest, k, true);  // 1e3
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(const std::string& s) {
  if (s.empty()) return true;  // an empty plain value reads as null
  if (IsBlank(s.front()) || IsBlank(s.back())) return true;
  // Indicators that begin something other than a plain scalar ("-", "?" and ":" only when a
  // blank follows, but quoting them always keeps the rule simple).
  static const std::string kIndicators = "-?:,[]{}#&*!|>'\"%@`";
  if (kIndicators.find(s.front()) != std::string::npos) return true;
  if (s.back() == ':') return true;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == ':' && i + 1 < s.size() && IsBlank(s[i + 1])) return true;
    if (c == '#' && IsBlank(s[i - 1])) return true;  // i > 0: a leading "#" is caught above
  }
  return ResolvesToNonText(s);
}

std::string DoubleQuoted(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xf];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

codegen::FuncMap MakeYamlFuncs() {
  codegen::FuncMap m;
  m["yaml"] = [](const codegen::List& args) -> codegen::Value {
    std::string text;
    for (const codegen::Value& a : args) {
      const std::string* s = a.AsString();
      if (!s) throw Error("yaml: 参数必须是文本");
      text += *s;
    }
    return codegen::Value(YamlScalar(text));
  };
  return m;
}

}  // namespace

std::string YamlScalar(const std::string& text) {
  return NeedsQuotes(text) ? DoubleQuoted(text) : text;
}

codegen::File YamlFile(std::string relative_path, std::string section, const char* source,
                       codegen::Value data) {
  codegen::SectionTemplate s;
  s.Name = std::move(section);
  s.Source = source;
  s.FuncMap = YamlFuncs();
  s.Data = std::move(data);
  codegen::File f;
  f.RelativePath = std::move(relative_path);
  f.SkipExist = true;
  f.SectionTemplates.push_back(std::move(s));
  return f;
}

const codegen::FuncMap& YamlFuncs() {
  static const codegen::FuncMap funcs = MakeYamlFuncs();
  return funcs;
}

}  // namespace vantor::descriptions
