#pragma once
// The configuration store of a process: keys matched without regard to case. A key bound to a
// flag reads the flag's current value unless a value was set explicitly, which always wins (the
// REST service sets the description and code roots from request headers).
#include <map>
#include <string>

namespace vantor::cmd {

class Config {
 public:
  void Bind(const std::string& key, const std::string* flag);
  void Set(const std::string& key, std::string value);
  // "" when the key is neither set nor bound.
  std::string Get(const std::string& key) const;

 private:
  static std::string Fold(const std::string& key);
  std::map<std::string, const std::string*> bound_;
  std::map<std::string, std::string> set_;
};

}  // namespace vantor::cmd
