/*
 * Converts description names into code spellings and lays out description text as comments for
 * generated code. CamelCase and WrapText first decode UTF-8 into code points, so they classify and
 * count characters rather than bytes, and then re-encode the result. SnakeCase works on raw bytes.
 * Comment joins its elements, passes them through WrapText and then prefixes the lines with
 * Indent. NameScope keeps two maps: `counts_` holds every name handed out, and `names_` maps a
 * hash key to its name, so the same key always gets back the same name.
 */
#include "codegen/naming.h"

#include <algorithm>
#include <locale>

namespace vantor::codegen {
namespace {

// ---- UTF-8 ----------------------------------------------------------------------------------

// Invalid bytes decode to U+FFFD one by one, so every input decodes.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    // The lead byte sets the sequence length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3
    // and 11110xxx gives 4. Any other byte, including a stray continuation byte, gives 0 and is
    // rejected below.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    // A sequence cut off by the end of the string fails, and only its first byte becomes U+FFFD.
    // Decoding then resumes at the next byte.
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cont = s[i + k];
      ok = (cont & 0xC0) == 0x80;
      c = (c << 6) | (cont & 0x3F);
    }
    // Reject overlong forms, surrogates and values past the last code point.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length; length 0 has already failed. For example, C0 80 decodes to 0,
    // which is below 0x80. The C0 becomes U+FFFD, and the 80 is then read as a lead byte of length
    // 0, giving a second U+FFFD.
    ok = ok && c >= kMin[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    out += ok ? c : U'\uFFFD';
    i += ok ? len : 1;
  }
  return out;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Encode(std::u32string_view runes) {
  std::string out;
  // One byte per code point is only a lower bound on the encoded size.
  out.reserve(runes.size());
  for (char32_t c : runes) Encode(c, out);
  return out;
}

// ---- Character classes ----------------------------------------------------------------------

// Unicode letter classes and case mappings come from the C library's UTF-8 locale data; without
// that locale only ASCII letters are known.
const std::ctype<wchar_t>& UnicodeCType() {
  // The locale is built once. The std::locale constructor throws runtime_error when the named
  // locale is not installed.
  static const std::locale kLocale = [] {
    try {
      return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return std::use_facet<std::ctype<wchar_t>>(kLocale);
}

bool IsLetter(char32_t c) {
  return UnicodeCType().is(std::ctype_base::alpha, static_cast<wchar_t>(c));
}
// Only ASCII 0-9 count as digits here.
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLowerLetter(char32_t c) {
  return UnicodeCType().is(std::ctype_base::lower, static_cast<wchar_t>(c));
}
char32_t ToUpper(char32_t c) {
  return static_cast<char32_t>(UnicodeCType().toupper(static_cast<wchar_t>(c)));
}
char32_t ToLower(char32_t c) {
  return static_cast<char32_t>(UnicodeCType().tolower(static_cast<wchar_t>(c)));
}

// The Unicode White_Space characters.
bool IsSpace(char32_t c) {
  switch (c) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // The range 0x2000-0x200A covers the remaining Unicode space characters.
      return c >= 0x2000 && c <= 0x200A;
  }
}

// Letters and digits; the underscore is not valid.
bool ValidIdentifier(char32_t c) { return IsLetter(c) || IsDigit(c); }

// Digits count as lower case, so "order2item" is one word.
bool IsLower(char32_t c) { return IsDigit(c) || IsLowerLetter(c); }

// Underscores count as invalid too, so "data_" loses its trailing underscore.
void RemoveTrailingInvalid(std::u32string& runes) {
  while (!runes.empty() && !ValidIdentifier(runes.back())) runes.pop_back();
}

// Erases the whole run of invalid characters that starts at `i`; nothing is erased if `runes[i]`
// is valid.
void RemoveInvalidAtIndex(size_t i, std::u32string& runes) {
  size_t end = i;
  while (end < runes.size() && !ValidIdentifier(runes[end])) ++end;
  runes.erase(i, end - i);
}

bool AllLower(std::u32string_view word) {
  // A character counts as lower case when lowering it changes nothing, so digits and caseless
  // scripts count. "订单" is all lower, but ToUpper leaves it unchanged.
  return std::all_of(word.begin(), word.end(), [](char32_t c) { return ToLower(c) == c; });
}

// ---- WrapText ---------------------------------------------------------------------------------

// The last white space among positions 1 .. size-1, or 0 when there is none.
size_t RuneSpacePosRev(std::u32string_view runes) {
  // The loop stops before index 0, so 0 can mean "none". In WrapText, position 0 is never white
  // space anyway, because TrimSpace has already run.
  for (size_t i = runes.size(); i-- > 1;) {
    if (IsSpace(runes[i])) return i;
  }
  return 0;
}

// The first white space, or size when there is none.
size_t RuneSpacePos(std::u32string_view runes) {
  for (size_t i = 0; i < runes.size(); ++i) {
    if (IsSpace(runes[i])) return i;
  }
  return runes.size();
}

std::u32string_view TrimSpace(std::u32string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Always yields at least one view: "" gives one empty line, and "a\n" gives "a" and "". The views
// point into `s`.
std::vector<std::string_view> SplitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  while (true) {
    size_t nl = s.find('\n');
    lines.push_back(s.substr(0, nl));
    if (nl == std::string_view::npos) return lines;
    s.remove_prefix(nl + 1);
  }
}

}  // namespace

const std::map<std::string, std::string>& SnakeCaseLowerings() {
  static const std::map<std::string, std::string> kTable = {{"OAuth", "oauth"}};
  return kTable;
}

std::string CamelCase(const std::string& name, bool first_upper) {
  std::u32string runes = Decode(name);
  // Because the last rune is valid after this call, each erase at `i` below stops before the end,
  // so `runes[i]` stays valid.
  RemoveTrailingInvalid(runes);
  if (runes.empty()) return "";
  size_t w = 0;  // start of the current word
  size_t i = 0;
  while (i + 1 <= runes.size()) {
    RemoveInvalidAtIndex(i, runes);
    bool end_of_word;
    if (i + 1 == runes.size()) {
      end_of_word = true;
    } else if (runes[i + 1] == U'_') {
      end_of_word = true;
      size_t n = 1;
      while (i + 1 + n < runes.size() && runes[i + 1 + n] == U'_') ++n;
      runes.erase(i + 1, n);
    } else {
      // A word ends only where a lower-case letter or digit meets a character that is not lower
      // case. "USER-NAME" has no such place, so after the '-' is erased it stays one word:
      // "USERNAME", or "uSERNAME" in lower form.
      end_of_word = IsLower(runes[i]) && !IsLower(runes[i + 1]);
    }
    ++i;
    if (!end_of_word) continue;
    std::u32string_view word(runes.data() + w, i - w);
    // Only words that are all lower case are capitalised. The first word is capitalised only when
    // first_upper is set.
    if (AllLower(word) && (w > 0 || first_upper)) {
      runes[w] = ToUpper(runes[w]);
    }
    // In the lower form, the first rune is lowered even when the word holds capitals, so
    // "HTTPServer" becomes "hTTPServer".
    if (w == 0 && !first_upper) runes[0] = ToLower(runes[0]);
    w = i;
  }
  return Encode(runes);
}

std::string SnakeCase(const std::string& name) {
  std::string s = name;
  for (const auto& [from, to] : SnakeCaseLowerings()) {
    // The search resumes after the inserted text, so a replacement is never matched again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
      s.replace(at, from.size(), to);
    }
  }
  if (s.empty()) return "";
  auto is_upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
  auto lower = [&](char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; };
  std::string out;
  out.reserve(s.size() + 4);
  out += lower(s[0]);
  bool inserted = false;  // an underscore was just inserted (not one of the input's own)
  // The input's own underscores and non-letters are copied unchanged, so "snake_Case" becomes
  // "snake__case".
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (is_upper(c)) {
      bool next_is_lower = i + 1 < s.size() && is_lower(s[i + 1]);
      // An underscore goes before a capital only when a lower-case letter follows it, so a run of
      // capitals stays together and its last capital starts the next word. For example, in
      // "HTTPServer" the 'S' is followed by 'e', giving "http_server".
      if (!inserted && next_is_lower) {
        out += '_';
        inserted = true;
      }
      out += lower(c);
    } else {
      out += c;
      inserted = false;
    }
  }
  return out;
}

std::string WrapText(const std::string& text, int max_chars) {
  // A negative width acts as 0, which puts each word on its own line.
  size_t width = static_cast<size_t>(std::max(max_chars, 0));
  std::string out;
  for (std::string_view line : SplitLines(text)) {
    std::u32string decoded = Decode(std::string(line));
    std::u32string_view rest = TrimSpace(decoded);
    bool done = false;
    while (!done && rest.size() > width) {
      // The search looks for the last white space among the first `width` characters. If there is
      // none, it takes the first white space of the whole rest, so a long word stays whole. For
      // example, with width 5, "aaaaaaaaaa b" breaks at 10.
      size_t pos = RuneSpacePosRev(rest.substr(0, width));
      if (pos == 0) pos = RuneSpacePos(rest);
      out += Encode(rest.substr(0, pos));
      out += '\n';
      // A word that runs to the end of the line has been emitted whole; nothing follows it.
      done = pos == rest.size();
      // Only the single white space character at `pos` is dropped.
      if (!done) rest.remove_prefix(pos + 1);
    }
    if (!done) {
      out += Encode(rest);
      out += '\n';
    }
  }
  // Drops the newline added after the last line, so "a\n" gives back "a\n".
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Indent(const std::string& s, const std::string& prefix) {
  std::string out;
  out.reserve(s.size() + prefix.size() * 4);
  for (size_t start = 0; start < s.size();) {
    size_t nl = s.find('\n', start);
    size_t end = nl == std::string::npos ? s.size() : nl + 1;
    // Only lines that are exactly "\n" go unprefixed; a final line without a newline is still
    // prefixed.
    if (s[start] != '\n') out += prefix;
    out.append(s, start, end - start);
    start = end;
  }
  return out;
}

std::string Comment(const std::vector<std::string>& elems) {
  std::string text;
  bool first = true;
  for (const std::string& elem : elems) {
    for (std::string_view line : SplitLines(elem)) {
      size_t start = line.find_first_not_of(" \t");
      line.remove_prefix(start == std::string_view::npos ? line.size() : start);
      // Elements are joined by newlines, so each element starts on a line of its own.
      if (!first) text += '\n';
      first = false;
      text += line;
    }
  }
  // The width of 77 plus the three-character prefix gives lines of at most 80 characters.
  return Indent(WrapText(text, 77), "// ");
}

std::string NameScope::Unique(const std::string& name, const std::string& suffix) {
  if (!counts_.count(name)) {
    // Every count stored is 1, so `counts_` acts as a set of the names given out.
    counts_[name] = 1;
    return name;
  }
  std::string base = name;
  if (!suffix.empty()) {
    base = name + suffix;
    if (!counts_.count(base)) {
      counts_[base] = 1;
      return base;
    }
  }
  // Numbering restarts at 1 on each call and scans upward. With a suffix, the base stays
  // name+suffix even when that name is taken: Name, then NameData, then NameData1.
  for (int n = 1;; ++n) {
    std::string candidate = base + std::to_string(n);
    if (!counts_.count(candidate)) {
      counts_[candidate] = 1;
      return candidate;
    }
  }
}

std::string NameScope::HashedUnique(const std::string& hash_key, const std::string& name,
                                    const std::string& suffix) {
  auto it = names_.find(hash_key);
  // A known key returns its earlier name and ignores `name` and `suffix`.
  if (it != names_.end()) return it->second;
  std::string unique = Unique(name, suffix);
  names_.emplace(hash_key, unique);
  return unique;
}

std::string NameScope::Name(const std::string& name) const {
  return counts_.count(name) ? name + "2" : name;
}

std::string Printable(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    // Bytes 0x80 and above pass through unchanged, so UTF-8 stays readable. A tab is escaped too,
    // and "\n" becomes "\x0a".
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace vantor::codegen
