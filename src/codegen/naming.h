#pragma once
// Turning description names into words of generated code, and descriptions into comments; the
// language-specific forms (Goify) sit with their language. Everything here is a pure function of
// its input except NameScope.
#include <concepts>
#include <map>
#include <string>
#include <vector>

namespace vantor::codegen {

// `text` with control characters written as "\xNN", so a message naming it stays on one line.
std::string Printable(const std::string& text);

// Splits `name` into words at underscores, at characters that are neither letters nor digits
// (which are dropped) and where a lower-case letter or digit meets an upper-case letter; joins
// them with each word after the first capitalised when it is all lower case, e.g. user_id ->
// UserId (or userId without `first_upper`). Words that already hold capitals keep them.
// Initialisms are not upper-cased: user_id is UserId, not UserID.
std::string CamelCase(const std::string& name, bool first_upper);

// HelloWorld -> hello_world, HTTPServer -> http_server. Works on bytes: meant for ASCII names.
std::string SnakeCase(const std::string& name);

// Breaks each line of `text` at white space so that no line exceeds `max_chars` characters
// where possible; a word longer than the width stays whole on its own line.
std::string WrapText(const std::string& text, int max_chars);

// The elements as "// " comment lines: lines stripped of leading blanks, wrapped at 77 characters.
// Empty text gives empty text.
std::string Comment(const std::vector<std::string>& elems);

// Puts `prefix` before every line that is not empty.
std::string Indent(const std::string& s, const std::string& prefix);

// Replacements SnakeCase applies before splitting ("OAuth" -> "oauth").
const std::map<std::string, std::string>& SnakeCaseLowerings();

// Something that names itself by a stable key, such as a model type.
class Hasher {
 public:
  virtual ~Hasher() = default;
  virtual std::string Hash() const = 0;
};

template <typename T>
concept Hashable = requires(const T& t) {
  { t.Hash() } -> std::convertible_to<std::string>;
};

// Hands out names that are unique within one generated file.
class NameScope {
 public:
  // `name` if unused; otherwise name+suffix (when a suffix is given) if unused; otherwise the
  // first of base1, base2, ... that is unused, base being name+suffix or name.
  std::string Unique(const std::string& name, const std::string& suffix = {});

  // The name given out earlier for the same key, or a new Unique(name, suffix) remembered for it.
  std::string HashedUnique(const std::string& hash_key, const std::string& name,
                           const std::string& suffix = {});
  template <Hashable T>
  std::string HashedUnique(const T& key, const std::string& name, const std::string& suffix = {}) {
    return HashedUnique(std::string(key.Hash()), name, suffix);
  }

  // `name` if unused, otherwise name + "2"; records nothing.
  std::string Name(const std::string& name) const;

 private:
  std::map<std::string, std::string> names_;  // hash key -> name given out
  std::map<std::string, int> counts_;         // names given out
};

}  // namespace vantor::codegen
