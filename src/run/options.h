#pragma once
// Options of one generator, keyed by lower-camel-case name; each option has one fixed value type.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vantor::run {

using OptionValue = std::variant<std::string, std::vector<std::string>, bool>;
using Options = std::map<std::string, OptionValue>;

// Typed reads that fall back to the empty value when the option is absent or of another type.
inline std::string OptString(const Options& o, const std::string& key) {
  auto it = o.find(key);
  if (it == o.end()) return "";
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : "";
}
inline std::vector<std::string> OptList(const Options& o, const std::string& key) {
  auto it = o.find(key);
  if (it == o.end()) return {};
  const auto* v = std::get_if<std::vector<std::string>>(&it->second);
  return v ? *v : std::vector<std::string>{};
}
inline bool OptBool(const Options& o, const std::string& key) {
  auto it = o.find(key);
  if (it == o.end()) return false;
  const auto* v = std::get_if<bool>(&it->second);
  return v && *v;
}

}  // namespace vantor::run
