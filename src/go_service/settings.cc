/*
 * Reads the Go family's settings through an injectable lookup, falling back to the defaults when a
 * variable is unset or empty. Trailing slashes are stripped, then each string value must pass
 * RequireOneWord and then RequireCharacters so it can be pasted as a single Dockerfile word or
 * plain YAML scalar. Node names are split on commas and must each be a DNS label, and the XSRF key
 * is either checked for its form or drawn fresh. The project-name and Dockerfile-line checks apply
 * the same kinds of rules to values taken from the description.
 */
#include "go_service/settings.h"

#include <cctype>
#include <cstdlib>
#include <random>

#include "base/error.h"
#include "codegen/naming.h"

namespace vantor::go_service {
namespace {

std::string Get(const EnvLookup& env, const char* name, const char* fallback) {
  const char* v = env(name);
  // Both a null pointer and an empty string take the fallback.
  return v && *v ? std::string(v) : std::string(fallback);
}

std::string Trim(const std::string& s) {
  // Only spaces and tabs are trimmed; a segment made of nothing else becomes "" and SplitNodes
  // drops it.
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> SplitNodes(const std::string& text) {
  std::vector<std::string> nodes;
  size_t start = 0;
  // The `<=` lets the segment after the last comma be read: "a,,b" gives the segments "a", "" and
  // "b" and keeps two nodes, while "" gives one empty segment and no node.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string node = Trim(text.substr(start, comma - start));
    if (!node.empty()) nodes.push_back(node);
    // When no comma remains, comma equals text.size(), so start becomes size + 1 and the loop
    // ends.
    start = comma + 1;
  }
  return nodes;
}

// A DNS label (RFC 1123): what Kubernetes takes as a node name, and what YAML and a shell take
// as it is.
bool IsDNSLabel(const std::string& s) {
  // The length must be 1 to 63, and a hyphen may stand only inside the label.
  if (s.empty() || s.size() > 63 || s.front() == '-' || s.back() == '-') return false;
  for (unsigned char c : s) {
    // Upper-case letters, underscores and dots are refused, so "Node_A" fails here.
    if (!(std::islower(c) || std::isdigit(c) || c == '-')) return false;
  }
  return true;
}

// Values pasted into a Dockerfile or a manifest: one word, printable ASCII.
void RequireOneWord(const char* variable, const std::string& value) {
  for (unsigned char c : value) {
    // This refuses space, every control byte, DEL and every byte of a multibyte UTF-8 character.
    if (c <= ' ' || c >= 0x7f) {
      throw Error(std::string("环境变量") + variable + "不能含有空白、换行等控制字符或非ASCII字符");
    }
  }
}

// Beyond one word, each value keeps to the characters of its own format, so that it stands as a
// plain YAML scalar and as a Dockerfile word: no quote, backslash (a Dockerfile line
// continuation), "$", "#", or YAML's indicators ("{", "*", "!", "&", ...) at its start.
void RequireCharacters(const char* variable, const std::string& value, const std::string& extra,
                       const char* what) {
  for (unsigned char c : value) {
    // Every character must be a letter, a digit or one of the caller's `extra` characters, so "$",
    // "#" and quotes fail unless a caller lists them.
    if (!std::isalnum(c) && extra.find(static_cast<char>(c)) == std::string::npos) {
      throw Error(std::string("环境变量") + variable + "的值 \"" + value + "\" 不合法：" + what);
    }
  }
  // Even an allowed extra character cannot come first, so "-x" or "/x" is refused; an empty value
  // passes both checks.
  if (!value.empty() && !std::isalnum(static_cast<unsigned char>(value.front()))) {
    throw Error(std::string("环境变量") + variable + "的值 \"" + value +
                "\" 不合法：必须以字母或数字开头");
  }
}

}  // namespace

bool IsXsrfKey(const std::string& key) {
  // Exactly 31 characters, all ASCII letters or digits.
  if (key.size() != kXsrfKeyLength) return false;
  for (unsigned char c : key) {
    if (!std::isalnum(c)) return false;
  }
  return true;
}

bool IsProjectName(const std::string& name) { return IsDNSLabel(name); }

std::string ProjectNameProblem(const std::string& name) {
  if (IsProjectName(name)) return "";
  return "项目文件project的metadata.name \"" + codegen::Printable(name) +
         "\" 不能用作项目名称：只能由小写字母、数字和\"-\"组成，以字母或数字开头和结尾，"
         "最长63个字符";
}

void CheckDockerfileLine(const std::string& key, const std::string& value) {
  for (unsigned char c : value) {
    // Tab lies below space and is refused, as is DEL; bytes of 0x80 and above pass, so non-ASCII
    // names are accepted.
    if (c < ' ' || c == 0x7f) {
      throw Error("项目文件project的" + key + " 含有换行或控制字符，不能写入Dockerfile的一行");
    }
  }
  // Only a final backslash is refused; one inside the value stays on its line.
  if (!value.empty() && value.back() == '\\') {
    throw Error("项目文件project的" + key + " 以\"\\\"结尾，在Dockerfile中会把下一行接到这一行");
  }
}

std::string RandomXsrfKey() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  // sizeof counts the terminating NUL, so the upper bound 62 - 1 = 61 picks among the 62 letters
  // and digits.
  std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string key;
  for (size_t i = 0; i < kXsrfKeyLength; ++i) key += kAlphabet[pick(device)];
  return key;
}

Settings LoadSettings(const EnvLookup& env) {
  Settings s;
  s.support_library = Get(env, "VANTOR_GO_SUPPORT_LIBRARY", kDefaultSupportLibrary);
  // "example.com/lib/" becomes "example.com/lib", so callers can append "/..." without doubling
  // the slash.
  while (!s.support_library.empty() && s.support_library.back() == '/') {
    s.support_library.pop_back();
  }
  // The one-word check comes first, so whitespace and control characters get that message rather
  // than the character-set one.
  RequireOneWord("VANTOR_GO_SUPPORT_LIBRARY", s.support_library);
  RequireCharacters("VANTOR_GO_SUPPORT_LIBRARY", s.support_library, "._~/-",
                    "Go模块路径只能含有字母、数字和 . _ ~ / -");
  s.go_proxy = Get(env, "VANTOR_GO_PROXY", kDefaultGoProxy);
  RequireOneWord("VANTOR_GO_PROXY", s.go_proxy);
  RequireCharacters("VANTOR_GO_PROXY", s.go_proxy, ":/._~-,|%+@=?&",
                    "GOPROXY只能含有URL的字母、数字和 : / . _ ~ - , | % + @ = ? &");
  s.image_registry = Get(env, "VANTOR_IMAGE_REGISTRY", kDefaultImageRegistry);
  while (!s.image_registry.empty() && s.image_registry.back() == '/') s.image_registry.pop_back();
  RequireOneWord("VANTOR_IMAGE_REGISTRY", s.image_registry);
  RequireCharacters("VANTOR_IMAGE_REGISTRY", s.image_registry, ".:/_-",
                    "镜像仓库地址只能含有字母、数字和 . : / _ -");
  // The default list goes through the same split and DNS-label check as a user-given one.
  s.k8s_nodes = SplitNodes(Get(env, "VANTOR_K8S_NODES", kDefaultK8sNodes));
  if (s.k8s_nodes.empty()) throw Error("环境变量VANTOR_K8S_NODES中没有任何节点名称");
  for (const std::string& node : s.k8s_nodes) {
    if (!IsDNSLabel(node)) {
      throw Error(
          "环境变量VANTOR_K8S_NODES中的节点名称 \"" + node +
          "\" 不合法：只能由小写字母、数字和\"-\"组成，以字母或数字开头和结尾，最长63个字符");
    }
  }
  s.xsrf_key = Get(env, "VANTOR_XSRF_KEY", "");
  // The flag records whether the user supplied a key, before an empty value is replaced by a
  // random one.
  s.xsrf_key_given = !s.xsrf_key.empty();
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

}  // namespace vantor::go_service
