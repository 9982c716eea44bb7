/*
 * Builds a double-quoted literal of a text. Complete multi-byte UTF-8 sequences are copied
 * unchanged. Quote, backslash and the named C escapes get backslash forms. Other control bytes,
 * DEL and high bytes not forming a valid sequence become \xHH.
 */
#include "dsl/expr/quote.h"

#include <cstdio>

namespace vantor::dsl::expr {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t Utf8Length(const std::string& s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  // Lead bytes 0xC2–0xDF start two-byte sequences, 0xE0–0xEF three and 0xF0–0xF4 four. 0x80–0xC1
  // and 0xF5 upward give 0.
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the string is rejected too.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    // Every following byte must be a continuation byte of the form 10xxxxxx.
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // A high byte that starts no valid sequence falls through and is hex-escaped byte by byte.
    if (c >= 0x80) {
      size_t n = Utf8Length(text, i);
      if (n > 0) {
        out.append(text, i, n);
        i += n;
        continue;
      }
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\a':
        out += "\\a";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\v':
        out += "\\v";
        continue;
      default:
        break;
    }
    // Bytes from 0x7F up reach this point only when not valid UTF-8. For example, a lone 0xC3 at
    // the end is written as \xc3.
    if (c < 0x20 || c >= 0x7F) {
      char buf[5];
      // Five bytes fit a backslash, "x", two hex digits and the terminating NUL.
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace vantor::dsl::expr
