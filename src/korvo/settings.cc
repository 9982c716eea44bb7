/*
 * Reads generator settings through an injectable environment lookup. Each variable falls back to a
 * built-in default when unset or empty, path-like values lose trailing slashes and the node list
 * is split on commas. The XSRF key is either validated or generated at random, and malformed input
 * ends in an Error thrown from LoadSettings.
 */
#include "korvo/settings.h"

#include <cctype>
#include <cstdlib>
#include <random>

#include "dsl/engine/error.h"

namespace vantor::korvo {
namespace {

std::string Get(const EnvLookup& env, const char* name, const char* fallback) {
  const char* v = env(name);
  return v && *v ? std::string(v) : std::string(fallback);
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> SplitNodes(const std::string& text) {
  std::vector<std::string> nodes;
  size_t start = 0;
  // Using <= lets the last piece after a final comma be seen; "a, ,b," gives {"a", "b"}, and blank
  // text gives none, which LoadSettings rejects.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string node = Trim(text.substr(start, comma - start));
    if (!node.empty()) nodes.push_back(node);
    start = comma + 1;
  }
  return nodes;
}

bool IsXsrfKey(const std::string& key) {
  if (key.size() != kXsrfKeyLength) return false;
  for (unsigned char c : key) {
    if (!std::isalnum(c)) return false;
  }
  return true;
}

}  // namespace

std::string RandomXsrfKey() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  // sizeof counts the terminating NUL, so the bound is the 62 letters and digits minus one:
  // indices 0 to 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string key;
  for (size_t i = 0; i < kXsrfKeyLength; ++i) key += kAlphabet[pick(device)];
  return key;
}

Settings LoadSettings(const EnvLookup& env) {
  Settings s;
  s.support_library = Get(env, "VANTOR_GO_SUPPORT_LIBRARY", kDefaultSupportLibrary);
  // Stripped so generated imports such as support_library + "/transaction/pg" never hold a double
  // slash.
  while (!s.support_library.empty() && s.support_library.back() == '/') {
    s.support_library.pop_back();
  }
  s.go_proxy = Get(env, "VANTOR_GO_PROXY", kDefaultGoProxy);
  s.image_registry = Get(env, "VANTOR_IMAGE_REGISTRY", kDefaultImageRegistry);
  while (!s.image_registry.empty() && s.image_registry.back() == '/') s.image_registry.pop_back();
  s.k8s_nodes = SplitNodes(Get(env, "VANTOR_K8S_NODES", kDefaultK8sNodes));
  if (s.k8s_nodes.empty()) throw Error("环境变量VANTOR_K8S_NODES中没有任何节点名称");
  s.xsrf_key = Get(env, "VANTOR_XSRF_KEY", "");
  if (s.xsrf_key.empty()) {
    s.xsrf_key = RandomXsrfKey();
  } else if (!IsXsrfKey(s.xsrf_key)) {
    throw Error("环境变量VANTOR_XSRF_KEY必须由31个字母或数字组成");
  }
  return s;
}

Settings LoadSettings() {
  return LoadSettings([](const char* name) { return std::getenv(name); });
}

}  // namespace vantor::korvo
