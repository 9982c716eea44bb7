/*
 * Keeps configuration values under lower-cased keys, in two maps: values set outright and pointers
 * to bound flag strings. Get looks in the set map first, then reads the bound flag through its
 * pointer, and yields "" when neither has the key.
 */
#include "cmd/config.h"

#include <cctype>

namespace vantor::cmd {

std::string Config::Fold(const std::string& key) {
  std::string k = key;
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

void Config::Bind(const std::string& key, const std::string* flag) { bound_[Fold(key)] = flag; }

void Config::Set(const std::string& key, std::string value) { set_[Fold(key)] = std::move(value); }

std::string Config::Get(const std::string& key) const {
  std::string k = Fold(key);
  if (auto it = set_.find(k); it != set_.end()) return it->second;
  // A key bound to a null pointer reads as unbound and falls through to "".
  if (auto it = bound_.find(k); it != bound_.end() && it->second) return *it->second;
  return "";
}

}  // namespace vantor::cmd
