#include "mavren/yaml_scalar.h"

#include <regex>

#include "dsl/engine/error.h"

namespace vantor::mavren {

namespace {

// Plain texts that a YAML reader resolves to something other than text: the null, boolean,
// integer and float forms of both YAML 1.1 and 1.2, since readers differ in which they apply.
bool ResolvesToNonText(const std::string& s) {
  static const std::regex kSpecial(
      "~|null|Null|NULL"
      "|y|Y|yes|Yes|YES|n|N|no|No|NO|true|True|TRUE|false|False|FALSE|on|On|ON|off|Off|OFF"
      // integers: decimal with "_" separators, 0x / 0o / 0b forms, base 60
      "|[-+]?[0-9][0-9_]*"
      "|[-+]?0x[0-9a-fA-F_]+|[-+]?0o?[0-7_]+|[-+]?0b[01_]+"
      "|[-+]?[0-9][0-9_]*(:[0-5]?[0-9])+(\\.[0-9_]*)?"
      // floats, infinities and not-a-number
      "|[-+]?[0-9][0-9_]*\\.[0-9_]*([eE][-+]?[0-9]+)?"
      "|[-+]?\\.[0-9][0-9_]*([eE][-+]?[0-9]+)?"
      "|[-+]?[0-9][0-9_]*[eE][-+]?[0-9]+"
      "|[-+]?\\.(inf|Inf|INF)|\\.(nan|NaN|NAN)");
  return std::regex_match(s, kSpecial);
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

}  // namespace vantor::mavren
