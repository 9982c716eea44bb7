// Follows Go's go/doc/comment; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/doc_comment.h"

#include <string_view>

namespace vantor::codegen::golang::format {
namespace {

using Lines = std::vector<std::string>;

bool IsBlankLine(const std::string& s) { return s.empty() || s == "\n"; }

std::string_view TrimSpace(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view LeadingSpace(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(0, i);
}

bool Indented(const std::string& line) {
  return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

// Drops blank lines around the text and the indentation every line shares.
Lines Unindent(Lines lines) {
  size_t b = 0;
  size_t e = lines.size();
  while (b < e && IsBlankLine(lines[b])) ++b;
  while (e > b && IsBlankLine(lines[e - 1])) --e;
  if (b == e) return {};
  std::string prefix(LeadingSpace(lines[b]));
  for (size_t i = b + 1; i < e; ++i) {
    if (IsBlankLine(lines[i])) continue;
    std::string_view lead = LeadingSpace(lines[i]);
    size_t k = 0;
    while (k < prefix.size() && k < lead.size() && prefix[k] == lead[k]) ++k;
    prefix.resize(k);
  }
  Lines out;
  for (size_t i = b; i < e; ++i) {
    std::string line = lines[i];
    if (line.compare(0, prefix.size(), prefix) == 0) line = line.substr(prefix.size());
    if (TrimSpace(line).empty()) line.clear();
    out.push_back(std::move(line));
  }
  while (!out.empty() && out.front().empty()) out.erase(out.begin());
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// A list marker: "-", "*", "+", "•" or a number followed by "." or ")", then white space.
bool ListMarker(std::string_view line, std::string* num, std::string_view* rest) {
  line = TrimSpace(line);
  if (line.empty()) return false;
  std::string n;
  std::string_view after;
  if (line[0] == '*' || line[0] == '+' || line[0] == '-') {
    after = line.substr(1);
  } else if (line.substr(0, 3) == "\xE2\x80\xA2") {
    after = line.substr(3);
  } else if (line[0] >= '0' && line[0] <= '9') {
    size_t i = 1;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    // Digits need a '.' or ')' right after them: "12" and "12:" are rejected.
    if (i >= line.size() || (line[i] != '.' && line[i] != ')')) return false;
    n = std::string(line.substr(0, i));
    after = line.substr(i + 1);
  } else {
    return false;
  }
  if (after.empty() || (after[0] != ' ' && after[0] != '\t') || TrimSpace(after).empty())
    return false;
  if (num) *num = n;
  if (rest) *rest = after;
  return true;
}

bool IsList(const std::string& line) { return ListMarker(line, nullptr, nullptr); }

// "# Title" is a heading. "#Title" is not, and neither is "# " alone, which trims to "#".
bool IsHeading(const std::string& line) {
  return line.size() >= 2 && line[0] == '#' && (line[1] == ' ' || line[1] == '\t') &&
         TrimSpace(line) != "#";
}

// Decodes the first (or last) code point of `s`; returns 0 for none.
char32_t FirstRune(std::string_view s) {
  if (s.empty()) return 0;
  unsigned char c = s[0];
  if (c < 0x80) return c;
  int n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
  char32_t r = c & (0x3F >> (n - 1));
  for (int i = 1; i < n && i < static_cast<int>(s.size()); ++i) r = (r << 6) | (s[i] & 0x3F);
  return r;
}
char32_t LastRune(std::string_view s) {
  if (s.empty()) return 0;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return FirstRune(s.substr(i));
}

// Letter classes for ASCII; anything beyond ASCII counts as a lower-case letter, which keeps
// such lines from being taken for headings.
bool IsUpperLetter(char32_t r) { return r >= 'A' && r <= 'Z'; }
bool IsLetterOrDigit(char32_t r) {
  return (r >= 'A' && r <= 'Z') || (r >= 'a' && r <= 'z') || (r >= '0' && r <= '9') || r >= 0x80;
}

// The pre-"#" heading style: a capitalised line alone between blank lines, before more text.
bool IsOldHeading(const std::string& raw, const Lines& all, size_t off) {
  // Needs a blank line before, a blank line after, and an unindented line two below. Callers pass
  // lines from Unindent, in which blank lines are empty strings.
  if (off == 0 || !all[off - 1].empty() || off + 2 >= all.size() || !all[off + 1].empty() ||
      !LeadingSpace(all[off + 2]).empty()) {
    return false;
  }
  std::string_view line = TrimSpace(raw);
  if (!IsUpperLetter(FirstRune(line))) return false;
  if (!IsLetterOrDigit(LastRune(line))) return false;
  static constexpr std::string_view kBad = ";:!?+*/=[]{}_^\xC2\xB0&\xC2\xA7~%#@<\">\\";
  for (char c : line) {
    // Only the ASCII bytes of kBad are tested one by one. The entries of kBad that are not ASCII
    // are tested as whole sequences just below, because their bytes are never below 0x80.
    if (kBad.find(c) != std::string_view::npos && static_cast<unsigned char>(c) < 0x80)
      return false;
  }
  if (line.find("\xC2\xB0") != std::string_view::npos ||
      line.find("\xC2\xA7") != std::string_view::npos) {
    return false;
  }
  // An apostrophe must be followed by "s" and then a space or the end: "Go's tools" passes, "Don't
  // panic" does not.
  for (size_t i = line.find('\''); i != std::string_view::npos; i = line.find('\'', i + 1)) {
    std::string_view b = line.substr(i + 1);
    if (b != "s" && b.substr(0, 2) != "s ") return false;
  }
  // A period must be followed by a character that is not a space: "Version 1.2" passes, "The end."
  // and "A. B" do not.
  for (size_t i = line.find('.'); i != std::string_view::npos; i = line.find('.', i + 1)) {
    std::string_view b = line.substr(i + 1);
    if (b.empty() || b[0] == ' ') return false;
  }
  return true;
}

bool IsScheme(std::string_view s) {
  static constexpr std::string_view kSchemes[] = {"file",  "ftp",    "gopher", "http",
                                                  "https", "mailto", "nntp"};
  for (std::string_view k : kSchemes) {
    if (s == k) return true;
  }
  return false;
}

// "[text]: url" on a line of its own.
bool ParseLinkDef(const std::string& line, std::string* text, std::string* url) {
  if (line.empty() || line[0] != '[') return false;
  size_t i = line.find("]:");
  if (i == std::string::npos || i + 3 >= line.size() ||
      (line[i + 2] != ' ' && line[i + 2] != '\t')) {
    return false;
  }
  std::string u(TrimSpace(std::string_view(line).substr(i + 3)));
  size_t j = u.find("://");
  if (j == std::string::npos || !IsScheme(u.substr(0, j))) return false;
  *text = line.substr(1, i - 1);
  *url = u;
  return true;
}

struct LinkDef {
  std::string text;
  std::string url;
  // Set by MarkUsedLinks; PrintDoc prints used definitions before unused ones.
  bool used = false;
};

struct ListItem {
  std::string number;
  std::vector<std::string> paragraphs;
};

struct Block {
  enum Kind { kParagraph, kHeading, kCode, kList } kind;
  std::string text;  // paragraph or heading text, code with a final line break
  std::vector<ListItem> items;
  bool force_blank_before = false;
  bool force_blank_between = false;

  // A list is loose when it had a blank line inside it, or when any item has zero or several
  // paragraphs.
  bool BlankBetween() const {
    if (force_blank_between) return true;
    for (const ListItem& item : items) {
      if (item.paragraphs.size() != 1) return true;
    }
    return false;
  }
  // Every non-list block is preceded by a blank line. A tight list directly after text gets one
  // only when the source had blank lines before it.
  bool BlankBefore() const { return kind != kList || force_blank_before || BlankBetween(); }
};

class DocParser {
 public:
  std::vector<Block> blocks;
  std::vector<LinkDef> links;

  // Splitting on '\n' turns a final newline into a trailing empty line, which Unindent then drops.
  void Parse(const std::string& text) {
    Lines raw;
    size_t start = 0;
    while (true) {
      size_t nl = text.find('\n', start);
      if (nl == std::string::npos) {
        raw.push_back(text.substr(start));
        break;
      }
      raw.push_back(text.substr(start, nl - start));
      start = nl + 1;
    }
    Lines lines = Unindent(std::move(raw));
    ParseSpans(lines);
  }

 private:
  // Adds a paragraph, unless every line is a link definition.
  std::optional<std::string> Paragraph(const Lines& lines, size_t b, size_t e) {
    // Returns the lines joined with '\n'. When every line is a link definition, they go to links
    // instead and nullopt adds no block. An empty range also returns nullopt.
    std::vector<LinkDef> defs;
    for (size_t i = b; i < e; ++i) {
      LinkDef def;
      if (!ParseLinkDef(lines[i], &def.text, &def.url)) {
        std::string text;
        for (size_t k = b; k < e; ++k) {
          if (k > b) text += '\n';
          text += lines[k];
        }
        return text;
      }
      defs.push_back(def);
    }
    for (LinkDef& d : defs) links.push_back(std::move(d));
    return std::nullopt;
  }

  void List(const Lines& lines, size_t b, size_t e, bool force_blank_before) {
    Block list{Block::kList, {}, {}, force_blank_before, false};
    std::string first_num;
    // The caller guarantees lines[b] is a marker. Its style, numbered or bullet, decides which
    // later markers start new items; a "-" line inside a numbered list stays text of the current
    // item.
    ListMarker(lines[b], &first_num, nullptr);
    Lines text;
    bool have_item = false;
    auto flush = [&]() {
      if (have_item) {
        if (std::optional<std::string> p = Paragraph(text, 0, text.size())) {
          if (!text.empty()) list.items.back().paragraphs.push_back(*p);
        }
      }
      text.clear();
    };
    for (size_t i = b; i < e; ++i) {
      std::string_view line = lines[i];
      std::string num;
      std::string_view after;
      if (ListMarker(line, &num, &after) && num.empty() == first_num.empty()) {
        flush();
        list.items.push_back({num, {}});
        have_item = true;
        line = after;
      }
      line = TrimSpace(line);
      if (line.empty()) {
        // A blank line ends the item's current paragraph and makes the whole list loose.
        list.force_blank_between = true;
        flush();
        continue;
      }
      text.emplace_back(line);
    }
    flush();
    blocks.push_back(std::move(list));
  }

  void ParseSpans(const Lines& lines) {
    size_t i = 0;
    // Lines before index force_indent are treated as indented even without indentation, so
    // unindented lines moved out of a paragraph join the following indented span.
    size_t force_indent = 0;
    size_t prev_end = 0;
    while (true) {
      while (i < lines.size() && lines[i].empty()) ++i;
      if (i >= lines.size()) break;
      size_t start = i;
      size_t end = i;
      if (i < force_indent || Indented(lines[i])) {
        // In a forced span that starts with a list, later unindented list lines keep extending it
        // until a blank line.
        bool unindented_list_ok = IsList(lines[i]) && i < force_indent;
        ++i;
        while (i < lines.size() && (lines[i].empty() || i < force_indent || Indented(lines[i]) ||
                                    (unindented_list_ok && IsList(lines[i])))) {
          if (lines[i].empty()) unindented_list_ok = false;
          ++i;
        }
        end = i;
        while (end > start && lines[end - 1].empty()) --end;
        // A "}" line that stopped the span joins it, closing a block whose opening line was pulled
        // in through force_indent.
        if (end < lines.size() && lines[end].substr(0, 1) == "}") ++end;
        if (IsList(lines[start])) {
          // prev_end < start holds when blank lines separate this list from the previous block; it
          // drives BlankBefore.
          List(lines, start, end, prev_end < start);
        } else {
          Lines code(lines.begin() + start, lines.begin() + end);
          code = Unindent(std::move(code));
          std::string text;
          for (const std::string& l : code) text += l + "\n";
          blocks.push_back({Block::kCode, text, {}});
        }
      } else {
        ++i;
        while (i < lines.size() && !lines[i].empty() && !Indented(lines[i])) ++i;
        end = i;
        // This is the case of text followed directly by an indented line that is not a list
        // marker.
        if (i < lines.size() && !lines[i].empty() && !IsList(lines[i])) {
          const std::string& prev = lines[i - 1];
          if (IsList(prev)) {
            // Unindented list lines that end the paragraph move into the indented span that
            // follows, and are parsed as one list with it.
            force_indent = end;
            --end;
            while (end > start && IsList(lines[end - 1])) --end;
          } else if (!prev.empty() && (prev.back() == '{' || prev.back() == '\\')) {
            // A line ending in '{' or '\\' moves into the following indented span as code, for
            // example "func f() {" followed by an indented body.
            force_indent = end;
            --end;
          }
          // When no paragraph text remains, the span is reparsed from start; since start <
          // force_indent, it is now treated as indented.
          if (start == end && force_indent > start) {
            i = start;
            continue;
          }
        }
        if (end - start == 1 && IsHeading(lines[start])) {
          blocks.push_back({Block::kHeading,
                            std::string(TrimSpace(std::string_view(lines[start]).substr(1))),
                            {}});
        } else if (end - start == 1 && IsOldHeading(lines[start], lines, start)) {
          blocks.push_back({Block::kHeading, std::string(TrimSpace(lines[start])), {}});
        } else if (std::optional<std::string> p = Paragraph(lines, start, end)) {
          blocks.push_back({Block::kParagraph, *p, {}});
        }
      }
      prev_end = end;
      i = end;
    }
  }
};

// Marks the link definitions that some "[text]" of the comment refers to.
void MarkUsedLinks(const std::vector<Block>& blocks, std::vector<LinkDef>& links) {
  // '[' resets start, so only innermost brackets match: "[[a]]" looks up "a". Newlines and tabs
  // become spaces, so "[Go\nspec]" matches a definition "Go spec". Only the first definition with
  // equal text is marked.
  auto scan = [&](std::string text) {
    for (char& c : text) {
      if (c == '\n' || c == '\t') c = ' ';
    }
    size_t start = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '[') {
        start = i;
      } else if (text[i] == ']' && start != std::string::npos) {
        std::string inner = text.substr(start + 1, i - start - 1);
        for (LinkDef& d : links) {
          if (d.text == inner) {
            d.used = true;
            break;
          }
        }
        start = std::string::npos;
      }
    }
  };
  // Only paragraphs and list items are scanned. Headings and code blocks never mark a link.
  for (const Block& b : blocks) {
    if (b.kind == Block::kParagraph) scan(b.text);
    for (const ListItem& item : b.items) {
      for (const std::string& p : item.paragraphs) scan(p);
    }
  }
}

// Typographic quotes: `` and '' become “ and ” in running text (not inside URLs; runs of three
// or more backquotes stay).
std::string ConvertQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    std::string_view t = s.substr(i);
    size_t colon = t.substr(0, 7).find("://");
    // "://" must sit at offset 3 to 6 after a listed scheme. The URL is then copied unchanged up
    // to the next white space, so quote pairs inside it stay as they are.
    if (colon != std::string_view::npos && colon >= 3 && IsScheme(t.substr(0, colon))) {
      size_t end = t.find_first_of(" \t\n");
      if (end == std::string_view::npos) end = t.size();
      out += t.substr(0, end);
      i += end;
      continue;
    }
    if (t.substr(0, 2) == "``") {
      // Three or more backquotes are copied as one run and never converted.
      if (t.size() >= 3 && t[2] == '`') {
        size_t j = 3;
        while (j < t.size() && t[j] == '`') ++j;
        out += t.substr(0, j);
        i += j;
        continue;
      }
      out += "\xE2\x80\x9C";
      i += 2;
      continue;
    }
    if (t.substr(0, 2) == "''") {
      out += "\xE2\x80\x9D";
      i += 2;
      continue;
    }
    out += s[i++];
  }
  return out;
}

// Adds indent after each newline, so continuation lines are indented but the first line is not;
// the caller has already written that line's prefix.
void Indent(std::string* out, std::string_view indent, std::string_view s) {
  while (!s.empty()) {
    size_t nl = s.find('\n');
    if (nl == std::string_view::npos) {
      *out += s;
      return;
    }
    *out += s.substr(0, nl + 1);
    *out += indent;
    s.remove_prefix(nl + 1);
  }
}

std::string PrintDoc(const DocParser& doc) {
  std::string out;
  for (size_t i = 0; i < doc.blocks.size(); ++i) {
    const Block& x = doc.blocks[i];
    // The first block never gets a blank line before it.
    if (i > 0 && x.BlankBefore()) out += '\n';
    switch (x.kind) {
      case Block::kParagraph:
        out += ConvertQuotes(x.text);
        out += '\n';
        break;
      case Block::kHeading:
        out += "# " + x.text + "\n";
        break;
      case Block::kCode: {
        std::string_view md = x.text;
        while (!md.empty()) {
          size_t nl = md.find('\n');
          std::string_view line = md.substr(0, nl);
          if (!line.empty()) {
            out += '\t';
            out += line;
          }
          out += '\n';
          // Code text ends in '\n', so the loop stops after its last line without adding an empty
          // one. Empty code lines get no tab.
          md = nl == std::string_view::npos ? std::string_view() : md.substr(nl + 1);
        }
        break;
      }
      case Block::kList: {
        bool loose = x.BlankBetween();
        for (size_t k = 0; k < x.items.size(); ++k) {
          const ListItem& item = x.items[k];
          if (k > 0 && loose) out += '\n';
          out += ' ';
          // An item starts with one space, then " - " or the number. Numbers are reprinted with
          // '.', even when the source used ')'.
          out += item.number.empty() ? " - " : item.number + ". ";
          for (size_t p = 0; p < item.paragraphs.size(); ++p) {
            // A blank line separates the paragraphs of an item, and later paragraphs start
            // indented by four spaces.
            if (p > 0) out += "\n    ";
            Indent(&out, "    ", ConvertQuotes(item.paragraphs[p]));
            out += '\n';
          }
        }
        break;
      }
    }
  }
  // Used definitions come first, then unused ones, and each non-empty group is preceded by one
  // blank line.
  for (bool used : {true, false}) {
    bool first = true;
    for (const LinkDef& d : doc.links) {
      if (d.used != used) continue;
      if (first) {
        out += '\n';
        first = false;
      }
      out += "[" + d.text + "]: " + d.url + "\n";
    }
  }
  return out;
}

// Tool directives such as "//go:generate" or "//line" stay out of the reformatted text.
bool IsDirective(std::string_view c) {
  if (c.substr(0, 5) == "line " || c.substr(0, 7) == "extern " || c.substr(0, 7) == "export ") {
    return true;
  }
  size_t colon = c.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= c.size()) return false;
  for (size_t i = 0; i <= colon + 1; ++i) {
    if (i == colon) continue;
    char b = c[i];
    if (!((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))) return false;
  }
  return true;
}

// True when each line after the first starts, after white space, with '*'. A final line with
// nothing after its white space also passes. Such block comments are left as written.
bool AllStars(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      size_t j = i + 1;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
      if (j < text.size() && text[j] != '*') return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> FormatDocComment(const CommentGroup& group) {
  const std::vector<Comment>& list = group.list;
  std::string text;
  std::vector<std::string_view> directives;
  bool block = false;
  if (list.size() == 1 && list[0].text.substr(0, 2) == "/*") {
    std::string_view t = list[0].text;
    if (t.find('\n') == std::string_view::npos || AllStars(t)) return std::nullopt;
    text = std::string(t.substr(2, t.size() - 4));
    block = true;
  } else if (list[0].text.substr(0, 2) == "//") {
    for (const Comment& c : list) {
      // A group that mixes line and block comments is left as written.
      if (c.text.substr(0, 2) != "//") return std::nullopt;
      // Constraint lines get no special treatment: "//go:build" is a directive, "// +build"
      // is text. The printer moves both to the top of the file afterwards, so the "//" that
      // separates text from directives may stay behind on its own, as it does with gofmt.
      std::string_view body = c.text.substr(2);
      if (IsDirective(body)) {
        directives.push_back(c.text);
        continue;
      }
      // Exactly one space after "//" is removed; further indentation is kept, so indented code
      // stays code.
      if (!body.empty() && body[0] == ' ') body.remove_prefix(1);
      text += body;
      text += '\n';
    }
  } else {
    return std::nullopt;
  }
  // A group of directives alone has no text and stays as written.
  if (text.empty()) return std::nullopt;
  DocParser doc;
  doc.Parse(text);
  MarkUsedLinks(doc.blocks, doc.links);
  text = PrintDoc(doc);
  std::vector<std::string> out;
  if (block) {
    out.push_back("/*\n" + text + "*/");
    return out;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (line.empty()) {
      // Empty output lines become "//", and code lines, which start with a tab, get no space after
      // "//".
      out.emplace_back("//");
    } else if (line[0] == '\t') {
      out.push_back("//" + std::string(line));
    } else {
      out.push_back("// " + std::string(line));
    }
  }
  if (!directives.empty()) {
    // Directives move to the end, after a "//" line that separates them from the text.
    out.emplace_back("//");
    for (std::string_view d : directives) out.emplace_back(d);
  }
  return out;
}

}  // namespace vantor::codegen::golang::format
