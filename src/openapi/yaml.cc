/*
 * Writes the JSON record tree as YAML by walking it recursively into a yaml-cpp emitter. Every
 * text, key or value, passes through MayReadAsNonText and is double-quoted when a reader could
 * take it for another scalar; numbers and booleans are emitted as their spelled text so they stay
 * plain. Floats are written in fixed notation, and empty maps and sequences are switched to flow
 * style.
 */
#include "openapi/yaml.h"

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cmath>
#include <set>

#include "base/error.h"

namespace vantor::openapi {
namespace {

// Only ASCII letters are lowered; other bytes, including UTF-8 sequences, pass through unchanged.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// yaml-cpp writes "1", "true" or "2020-01-01" without quotes, and a reader would then see a
// number, a boolean or a date (YAML 1.1 readers also take yes/no/on/off). Texts that could be
// read as anything but text are quoted; quoting more than needed is harmless.
bool MayReadAsNonText(const std::string& s) {
  if (s.empty()) return false;  // the writer quotes it already
  static const std::set<std::string> kWords = {"y",    "n",     "yes",  "no", "on", "off",
                                               "true", "false", "null", "~",  "=",  "<<"};
  const std::string lower = Lower(s);
  // The check is case-insensitive, so "No" and "TRUE" are caught too.
  if (kWords.count(lower)) return true;
  // Any leading digit means quoting: this covers numbers, versions like "1.0.0" and dates like
  // "2020-01-01".
  if (IsDigit(s[0])) return true;
  // Signed or dotted numbers such as "-1" or ".5"; "-x" stays plain because its second character
  // is neither a digit nor a dot.
  if ((s[0] == '+' || s[0] == '-' || s[0] == '.') && s.size() > 1 &&
      (IsDigit(s[1]) || s[1] == '.')) {
    return true;
  }
  return lower == ".inf" || lower == ".nan";
}

void EmitText(YAML::Emitter& e, const std::string& s) {
  if (MayReadAsNonText(s)) e << YAML::DoubleQuoted;
  e << s;
}

std::string NumberText(double d) {
  if (std::isnan(d)) return ".nan";
  if (std::isinf(d)) return d > 0 ? ".inf" : "-.inf";
  char buf[400];
  // Fixed notation writes 1e20 as twenty-one digits and 5.0 as "5"; std::to_string is only a
  // fallback if the buffer is too small.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (ec != std::errc()) return std::to_string(d);
  return std::string(buf, end);
}

void Emit(YAML::Emitter& e, const Json& v) {
  switch (v.type()) {
    case Json::value_t::object:
      // Empty containers go in flow style so they print as {} and [] instead of an empty block.
      if (v.empty()) e << YAML::Flow;
      e << YAML::BeginMap;
      for (const auto& [key, item] : v.items()) {
        e << YAML::Key;
        EmitText(e, key);
        e << YAML::Value;
        Emit(e, item);
      }
      e << YAML::EndMap;
      break;
    case Json::value_t::array:
      if (v.empty()) e << YAML::Flow;
      e << YAML::BeginSeq;
      for (const Json& item : v) Emit(e, item);
      e << YAML::EndSeq;
      break;
    case Json::value_t::string:
      EmitText(e, v.get_ref<const std::string&>());
      break;
    case Json::value_t::boolean:
      // Booleans and numbers are written as text through the emitter directly, bypassing EmitText,
      // so they are never quoted and read back as their own type.
      e << (v.get<bool>() ? "true" : "false");
      break;
    case Json::value_t::number_integer:
      e << std::to_string(v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      e << std::to_string(v.get<std::uint64_t>());
      break;
    case Json::value_t::number_float:
      e << NumberText(v.get<double>());
      break;
    default:
      e << YAML::Null;
      break;
  }
}

}  // namespace

std::string ToYAML(const Json& value) {
  YAML::Emitter e;
  Emit(e, value);
  // Emitter failures are only checked once, after the whole walk.
  if (!e.good()) throw Error("openapi: " + e.GetLastError());
  std::string out = e.c_str();
  out += '\n';
  return out;
}

}  // namespace vantor::openapi
