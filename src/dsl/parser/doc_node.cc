/*
 * Reads values out of a parsed YAML tree as the types a description needs, and reports a value of
 * the wrong shape with its file and dotted key path. Resolve sorts each scalar into a boolean, an
 * integer, a float or text under the YAML 1.2 core schema, and an explicit tag can narrow that
 * choice. Get, Entries and List step into children through Child, which extends the key path and
 * passes down the nearest known line and column. Text, ScalarText and Bool convert a scalar into a
 * value. They refuse control characters and numbers that would change value on the way, and each
 * refusal is an Error built by Failure.
 */
#include "dsl/parser/doc_node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/error.h"
#include "codegen/naming.h"

namespace vantor::dsl::parser {
namespace {

// What a plain scalar stands for under the YAML 1.2 core schema.
enum class Scalar { kBool, kInt, kFloat, kText };

// Empty input is not digits, so a bare "0x" or a lone "-" is never an integer.
bool IsDigits(std::string_view s, bool (*digit)(char)) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!digit(c)) return false;
  }
  return true;
}
bool Dec(char c) { return c >= '0' && c <= '9'; }
bool Oct(char c) { return c >= '0' && c <= '7'; }
bool Hex(char c) { return Dec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only one sign is dropped, so "+-1" leaves "-1", which then fails a digit check.
std::string_view WithoutSign(std::string_view s) {
  return !s.empty() && (s[0] == '-' || s[0] == '+') ? s.substr(1) : s;
}

// Only these six spellings count as booleans, so "yes" and "on" stay text.
bool IsBool(std::string_view s) {
  for (auto w : {"true", "True", "TRUE", "false", "False", "FALSE"}) {
    if (s == w) return true;
  }
  return false;
}

// Octal and hex take no sign and only a lowercase prefix, so "0X1F" and "-0x1" are not integers.
// Decimal allows leading zeros, so "007" is one.
bool IsInt(std::string_view s) {
  if (s.size() > 2 && s[0] == '0' && s[1] == 'o') return IsDigits(s.substr(2), Oct);
  if (s.size() > 2 && s[0] == '0' && s[1] == 'x') return IsDigits(s.substr(2), Hex);
  return IsDigits(WithoutSign(s), Dec);
}

bool IsFloat(std::string_view s) {
  for (auto w : {".nan", ".NaN", ".NAN"}) {
    if (s == w) return true;
  }
  std::string_view u = WithoutSign(s);
  for (auto w : {".inf", ".Inf", ".INF"}) {
    if (u == w) return true;
  }
  // (\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
  size_t i = 0, int_digits = 0, frac_digits = 0;
  while (i < u.size() && Dec(u[i])) ++i, ++int_digits;
  // Example: "1." has one integer digit and no fraction digits and is accepted. "." has no digits
  // at all and is refused just below.
  if (i < u.size() && u[i] == '.') {
    ++i;
    while (i < u.size() && Dec(u[i])) ++i, ++frac_digits;
  }
  if (int_digits == 0 && frac_digits == 0) return false;
  // The exponent must run to the end as digits: "1e" and "1e+" fail, "2E-3" passes.
  if (i < u.size() && (u[i] == 'e' || u[i] == 'E')) {
    std::string_view exp = WithoutSign(u.substr(i + 1));
    return IsDigits(exp, Dec);
  }
  // Characters left after the number, as in "1.2.3", make the scalar text.
  return i == u.size();
}

// The tag "!" of a quoted scalar and the !!str tag force text, while "?" marks a plain scalar,
// which tries each type in turn. A type tag applies only when the text fits that type, and
// otherwise the scalar falls back to text. !!float also accepts an integer spelling.
Scalar Resolve(const YamlTree& tree, YamlTree::Id node) {
  const std::string& tag = tree.Tag(node);
  std::string_view s = tree.Scalar(node);
  if (tag == "!" || tag == "tag:yaml.org,2002:str") return Scalar::kText;
  bool plain = tag == "?";
  if ((plain || tag == "tag:yaml.org,2002:bool") && IsBool(s)) return Scalar::kBool;
  if ((plain || tag == "tag:yaml.org,2002:int") && IsInt(s)) return Scalar::kInt;
  if ((plain || tag == "tag:yaml.org,2002:float") && (IsFloat(s) || IsInt(s))) {
    return Scalar::kFloat;
  }
  return Scalar::kText;
}

// Fixed notation without precision gives the shortest digits that read back as d, never an
// exponent. So 1e3 becomes "1000", and the largest double becomes 309 digits, which fits in buf.
std::string ShortestDecimal(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "+Inf" : "-Inf";
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(d);
}

// The value of a float scalar (IsFloat or a decimal IsInt); nothing when it is beyond what a
// double holds (1e400, 1e-400, 400 digits), which from_chars leaves unread rather than rounding.
std::optional<double> ParseFloat(std::string_view s) {
  std::string_view u = WithoutSign(s);
  // The sign is applied by hand because from_chars does not accept a leading "+".
  double sign = !s.empty() && s[0] == '-' ? -1 : 1;
  if (u == ".inf" || u == ".Inf" || u == ".INF") return sign * INFINITY;
  if (s == ".nan" || s == ".NaN" || s == ".NAN") return NAN;
  double d = 0;
  if (std::from_chars(u.data(), u.data() + u.size(), d).ec != std::errc()) return std::nullopt;
  return sign * d;
}

// An integer scalar in decimal; nothing when it is beyond what a double holds, or written in
// octal or hexadecimal beyond 64 bits.
std::optional<std::string> IntText(std::string_view s) {
  // Example: "0x1F" becomes base 16 with digits "1F", so v is 31 and the result is "31". For
  // "-12", negative is set and v is 12, giving "-12".
  int base = 10;
  std::string_view digits = s;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'o' || s[1] == 'x')) {
    base = s[1] == 'o' ? 8 : 16;
    digits = digits.substr(2);
  }
  bool negative = !digits.empty() && digits[0] == '-';
  digits = WithoutSign(digits);
  std::uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
  // A decimal beyond 64 bits goes through a double. Example: 18446744073709551616 is 2^64, which a
  // double holds exactly, so it comes back with the same digits.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) {
    if (base != 10) return std::nullopt;
    // Too large for 64 bits: written as the nearest double.
    std::optional<double> d = ParseFloat(s);
    if (!d) return std::nullopt;
    return ShortestDecimal(*d);
  }
  // Returning here keeps "-0" from being written with its sign.
  if (v == 0) return "0";
  return (negative ? "-" : "") + std::to_string(v);
}

// Names what a node is for "must be X, not Y" messages. A null or missing node is "empty".
const char* Describe(const YamlTree& tree, YamlTree::Id node) {
  if (!tree.Present(node)) return "empty";
  if (tree.IsMap(node)) return "a map";
  if (tree.IsList(node)) return "a list";
  switch (Resolve(tree, node)) {
    case Scalar::kBool:
      return "a boolean";
    case Scalar::kInt:
    case Scalar::kFloat:
      return "a number";
    case Scalar::kText:
      break;
  }
  return "text";
}

// Bytes from 0x80 up never count, so UTF-8 text passes; bytes below 0x20 and DEL always count,
// while tab, LF and CR count only with layout_too.
bool IsControl(unsigned char c, bool layout_too) {
  if (c == '\t' || c == '\n' || c == '\r') return layout_too;
  return c < 0x20 || c == 0x7f;
}

// Case folding covers ASCII letters only; any other byte must match exactly, and lengths must
// match first.
bool KeyMatches(std::string_view written, std::string_view key, bool fold_case) {
  if (written.size() != key.size()) return false;
  if (!fold_case) return written == key;
  for (size_t i = 0; i < key.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(written[i]) != lower(key[i])) return false;
  }
  return true;
}

}  // namespace

// The root node has an empty path and is named "the document" instead of a quoted path.
std::string DocNode::Problem(const std::string& what) const {
  std::string where = path_.empty() ? "the document" : "\"" + path_ + "\"";
  return "description file \"" + *file_ + "\": " + where + " " + what;
}

void DocNode::Wrong(const std::string& expected) const {
  throw Failure("must be " + expected + ", not " + Describe(*tree_, node_));
}

// The inherited position is kept when `at` has none. The tree counts lines and columns from 0, and
// messages count them from 1.
void DocNode::Place(YamlTree::Id at) {
  if (at == YamlTree::kNone || tree_->Line(at) < 0) return;
  line_ = static_cast<size_t>(tree_->Line(at)) + 1;
  column_ = static_cast<size_t>(tree_->Column(at)) + 1;
}

void DocNode::RequireMap() const {
  if (!IsMap()) Wrong("a map");
}

bool DocNode::KeyIs(std::string_view written, std::string_view key) const {
  return KeyMatches(written, key, fold_case_);
}

// A "[i]" step attaches directly to the path, while a key step follows a "."; the root's first
// step takes no dot. The parent's position is copied before Place, so a missing key reports the
// map that lacks it.
DocNode DocNode::Child(YamlTree::Id node, std::string_view step, bool fold_case,
                       YamlTree::Id at) const {
  std::string path;
  path.reserve(path_.size() + step.size() + 1);
  path += path_;
  if (!path_.empty() && step[0] != '[') path += '.';
  path += step;
  DocNode child(file_, tree_, YamlTree::kNone, std::move(path), fold_case);
  child.node_ = node;
  child.line_ = line_;
  child.column_ = column_;
  child.Place(at);
  return child;
}

// An absent node gives an absent child instead of an error. Keys that are not text are skipped,
// and the first matching key wins.
DocNode DocNode::Get(const std::string& key) const {
  if (Present() && !IsMap()) Wrong("a map");
  for (size_t i = 0, n = tree_->Entries(node_); i < n; ++i) {
    const YamlTree::Id written = tree_->Key(node_, i);
    if (tree_->IsScalar(written) && KeyMatches(tree_->Scalar(written), key, fold_case_)) {
      return Child(tree_->Value(node_, i), key, fold_case_, written);
    }
  }
  return Child(YamlTree::kNone, key, fold_case_, YamlTree::kNone);
}

std::vector<std::pair<std::string, DocNode>> DocNode::Entries() const {
  std::vector<std::pair<std::string, DocNode>> out;
  if (!Present()) return out;
  if (!IsMap()) Wrong("a map");
  const size_t n = tree_->Entries(node_);
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const YamlTree::Id written = tree_->Key(node_, i);
    // Keys that are not text, which Get and EachKey pass over, are an error here.
    if (!tree_->IsScalar(written)) throw Failure("has a key that is not text");
    std::string_view key = tree_->Scalar(written);
    out.emplace_back(std::string(key), Child(tree_->Value(node_, i), key, fold_case_, written));
  }
  return out;
}

std::vector<DocNode> DocNode::List() const {
  std::vector<DocNode> out;
  if (!Present()) return out;
  if (!tree_->IsList(node_)) Wrong("a list");
  const size_t n = tree_->Count(node_);
  const YamlTree::Id* items = tree_->Children(node_);
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // Elements get fold_case false, so keys in them and in maps nested below match exactly.
    out.push_back(Child(items[i], "[" + std::to_string(i) + "]", false, items[i]));
  }
  return out;
}

bool HoldsControlCharacter(const std::string& text, bool layout_too) {
  return std::any_of(text.begin(), text.end(),
                     [layout_too](unsigned char c) { return IsControl(c, layout_too); });
}

void DocNode::RefuseControls(const std::string& text, bool layout_too) const {
  auto at = std::find_if(text.begin(), text.end(),
                         [layout_too](unsigned char c) { return IsControl(c, layout_too); });
  if (at == text.end()) return;
  // Only the first control character found is named.
  std::string what = "holds the control character " + codegen::Printable(std::string(1, *at));
  // A name or a short text is named whole; a long description would swamp the message.
  if (text.size() <= 80) what += " in \"" + codegen::Printable(text) + "\"";
  throw Failure(what);
}

void DocNode::RequireName(const std::string& name) const { RefuseControls(name, true); }

std::optional<std::string> DocNode::Text() const {
  if (!Present()) return std::nullopt;
  // A quoted '12' resolves as text and passes here, while an unquoted 12 is refused.
  if (!tree_->IsScalar(node_) || Resolve(*tree_, node_) != Scalar::kText) Wrong("text");
  std::string text(Scalar());
  RefuseControls(text, false);
  return text;
}

std::optional<std::string> DocNode::ScalarText() const {
  if (!Present()) return std::nullopt;
  if (!tree_->IsScalar(node_)) Wrong("text");
  std::string_view s = Scalar();
  std::optional<std::string> number;
  switch (Resolve(*tree_, node_)) {
    case Scalar::kBool:
      // A boolean is one of six spellings, so its first letter decides the result.
      return s[0] == 't' || s[0] == 'T' ? "1" : "0";
    case Scalar::kInt:
      number = IntText(s);
      break;
    case Scalar::kFloat:
      // When ParseFloat finds the value out of range, number stays empty and the throw below
      // follows.
      if (std::optional<double> d = ParseFloat(s)) number = ShortestDecimal(*d);
      break;
    case Scalar::kText: {
      std::string text(s);
      RefuseControls(text, false);
      return text;
    }
  }
  // Read as anything else, such a number would change its value without a word.
  if (!number) throw Failure("is a number that does not fit in 64 bits");
  return number;
}

std::optional<bool> DocNode::Bool() const {
  if (!Present()) return std::nullopt;
  if (!tree_->IsScalar(node_) || Resolve(*tree_, node_) != Scalar::kBool) Wrong("true or false");
  std::string_view s = Scalar();
  return s[0] == 't' || s[0] == 'T';
}

}  // namespace vantor::dsl::parser
