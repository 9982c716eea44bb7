// Printer machinery: buffers white space, interleaves comments by source position and writes the
// raw output that tabwriter.cc aligns. The layout of each construct is in printer_nodes.cc.
// Layout rules follow Go's go/printer; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/printer.h"

#include <algorithm>
#include <cstring>

#include "codegen/golang/format/build_constraint.h"
#include "codegen/golang/format/doc_comment.h"
#include "codegen/golang/format/printer_impl.h"
#include "codegen/golang/format/tabwriter.h"

namespace vantor::codegen::golang::format {
namespace internal {
namespace {

// Caps a run of line breaks: runs of blank lines collapse into one.
int Nlimit(int n) { return n > kMaxNewlines ? kMaxNewlines : n; }

// Reports whether printing `next` right after `prev` would glue them into another token.
bool MayCombine(Tok prev, char next) {
  switch (prev) {
    case Tok::kInt:
      return next == '.';
    case Tok::kAdd:
      return next == '+';
    case Tok::kSub:
      return next == '-';
    case Tok::kQuo:
      return next == '*';
    case Tok::kLss:
      return next == '-' || next == '<';
    case Tok::kAnd:
      return next == '&' || next == '^';
    default:
      return false;
  }
}

bool IsBlankText(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

// Trailing white space of a comment line goes, Unicode white space included: U+0085 and U+00A0
// are the bytes C2 85 and C2 A0 in UTF-8.
std::string_view TrimRightSpace(std::string_view s) {
  while (!s.empty()) {
    unsigned char c = s.back();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      s.remove_suffix(1);
    } else if (s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) == 0xC2 &&
               (c == 0x85 || c == 0xA0)) {
      s.remove_suffix(2);
    } else {
      break;
    }
  }
  return s;
}

// The longest common prefix of white space and stars: the part of a comment line that is
// indentation or decoration rather than text.
std::string_view CommonPrefix(std::string_view a, std::string_view b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i] &&
         (static_cast<unsigned char>(a[i]) <= ' ' || a[i] == '*')) {
    ++i;
  }
  return a.substr(0, i);
}

constexpr size_t kOpenerSize = 2;  // "/*"
// Text below a "/*" that has a line of its own keeps up to this many blanks (or one tab) of
// indentation relative to the "/*".
constexpr int kMaxKeptTextIndent = 3;

// Removes the indentation that the lines of a /*-style comment share, so that they can be
// re-indented with the code around them, keeping their layout relative to the "/*": a column of
// stars stays aligned, and a lone "*/" lines up with the "/*".
void StripCommonPrefix(std::vector<std::string>& lines) {
  if (lines.size() <= 1) return;
  std::string prefix;
  bool prefix_set = false;
  // The prefix comes from the inner lines that hold text (blank ones are emptied); the first
  // line starts with "/*" and has none. With no such line, the last one decides.
  if (lines.size() > 2) {
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      if (IsBlankText(lines[i])) {
        lines[i].clear();
      } else {
        if (!prefix_set) {
          prefix = lines[i];
          prefix_set = true;
        }
        prefix = std::string(CommonPrefix(prefix, lines[i]));
      }
    }
  }
  if (!prefix_set) {
    const std::string& line = lines.back();
    prefix = std::string(CommonPrefix(line, line));
  }
  bool line_of_stars = false;
  if (size_t star = prefix.find('*'); star != std::string::npos) {
    // A column of stars: strip what stands before the stars except one blank, so that they
    // stay under the star of "/*".
    prefix = prefix.substr(0, star);
    if (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    line_of_stars = true;
  } else {
    const std::string& first = lines[0];
    if (IsBlankText(std::string_view(first).substr(kOpenerSize))) {
      // No text after "/*": text indented below it keeps some of that indentation.
      size_t i = prefix.size();
      for (int n = 0; n < kMaxKeptTextIndent && i > 0 && prefix[i - 1] == ' '; ++n) --i;
      if (i == prefix.size() && i > 0 && prefix[i - 1] == '\t') --i;
      prefix = prefix.substr(0, i);
    } else {
      // Text after "/*": the lines below are taken to align with it. Counting "/*" as two
      // blanks (or as nothing when a tab follows it), the white space before that text is cut
      // from the end of the prefix, so the lines keep lining up with the first one.
      std::string suffix(first.size(), '\0');
      size_t n = kOpenerSize;
      while (n < first.size() && static_cast<unsigned char>(first[n]) <= ' ') {
        suffix[n] = first[n];
        ++n;
      }
      if (n > kOpenerSize && suffix[kOpenerSize] == '\t') {
        suffix = suffix.substr(kOpenerSize, n - kOpenerSize);
      } else {
        suffix[0] = ' ';
        suffix[1] = ' ';
        suffix = suffix.substr(0, n);
      }
      if (prefix.size() >= suffix.size() &&
          prefix.compare(prefix.size() - suffix.size(), suffix.size(), suffix) == 0) {
        prefix.resize(prefix.size() - suffix.size());
      }
    }
  }
  // A last line holding only "*/" lines up with the "/*" (its star under a column of stars);
  // a last line with text counts towards the prefix like the others.
  std::string& last = lines.back();
  std::string closing = "*/";
  size_t cut = last.find(closing);
  std::string_view before = std::string_view(last).substr(0, cut);
  if (IsBlankText(before)) {
    if (line_of_stars) closing = " */";
    last = prefix + closing;
  } else {
    prefix = std::string(CommonPrefix(prefix, last));
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) lines[i] = lines[i].substr(std::min(prefix.size(), lines[i].size()));
  }
}

}  // namespace

Printer::Printer(const File& file, NodeSizes* sizes)
    : file_(file), lines_(*file.lines), sizes_(sizes) {}

int Printer::LineFor(int offset) {
  if (offset != cached_pos_) {
    cached_pos_ = offset;
    cached_line_ = offset < 0 ? 0 : lines_.Line(offset);
  }
  return cached_line_;
}

// ---- comments ----

// A group needs a line break after it when it spans lines or holds a //-comment, which runs to
// the end of its line.
bool Printer::CommentsHaveNewline(const CommentGroup& g) {
  int line = LineFor(g.list[0].pos);
  for (size_t i = 0; i < g.list.size(); ++i) {
    const Comment& c = g.list[i];
    if (i > 0 && LineFor(c.pos) != line) return true;
    if (c.text.size() >= 2 && (c.text[1] == '/' || c.text.find('\n') != std::string_view::npos)) {
      return true;
    }
  }
  return false;
}

void Printer::NextComment() {
  while (cindex_ < comments_.size()) {
    const CommentGroup* c = comments_[cindex_++];
    if (!c->list.empty()) {
      comment_ = c;
      comment_offset_ = c->list[0].pos;
      comment_newline_ = CommentsHaveNewline(*c);
      return;
    }
  }
  comment_offset_ = kInfinity;
}

// Reports whether the pending comment comes before `next`. A comment that needs a line break
// waits while the last token would take a semicolon from that break (after an identifier, a
// literal, ")" and the like): it is placed once the statement's own line break is pending.
bool Printer::CommentBefore(Position next) const {
  return comment_offset_ < next.offset && (!implied_semi_ || !comment_newline_);
}

int Printer::CommentSizeBefore(Position next) {
  size_t saved_index = cindex_;
  const CommentGroup* saved_comment = comment_;
  int saved_offset = comment_offset_;
  bool saved_newline = comment_newline_;
  int size = 0;
  while (CommentBefore(next)) {
    for (const Comment& c : comment_->list) size += static_cast<int>(c.text.size());
    NextComment();
  }
  cindex_ = saved_index;
  comment_ = saved_comment;
  comment_offset_ = saved_offset;
  comment_newline_ = saved_newline;
  return size;
}

void Printer::SetComment(const CommentGroup* g) {
  if (g == nullptr || !use_node_comments_) return;
  if (comments_.empty()) {
    comments_.resize(1);
  } else if (cindex_ < comments_.size()) {
    bool dropped = false;
    Flush(PosFor(g->list[0].pos), Tok::kIllegal, &dropped);
    comments_.resize(1);
  }
  comments_[0] = g;
  cindex_ = 0;
  if (comment_offset_ == kInfinity) NextComment();
}

// ---- output ----

void Printer::WriteIndent() {
  int n = indent_;
  output_.append(n, '\t');
  pos_.offset += n;
  pos_.column += n;
  out_.column += n;
}

void Printer::WriteByte(char ch, int n) {
  if (end_alignment_) {
    if (ch == '\t' || ch == '\v') {
      ch = ' ';
    } else if (ch == '\n' || ch == '\f') {
      ch = '\f';
      end_alignment_ = false;
    }
  }
  if (out_.column == 1) WriteIndent();
  output_.append(n, ch);
  pos_.offset += n;
  if (ch == '\n' || ch == '\f') {
    if (size_limit_ >= 0 && n > 0) too_big_ = true;
    pos_.line += n;
    out_.line += n;
    pos_.column = 1;
    out_.column = 1;
    return;
  }
  pos_.column += n;
  out_.column += n;
}

void Printer::WriteString(Position pos, std::string_view s, bool is_lit) {
  if (out_.column == 1) WriteIndent();
  if (pos.IsValid()) pos_ = pos;
  if (is_lit) output_ += kEscape;
  output_ += s;
  int nlines = 0;
  size_t li = 0;
  // Only '\n' ends a source line; a form feed inside a comment or raw string does not.
  for (const void* nl = std::memchr(s.data(), '\n', s.size()); nl != nullptr;) {
    li = static_cast<size_t>(static_cast<const char*>(nl) - s.data());
    ++nlines;
    end_alignment_ = true;
    nl = std::memchr(s.data() + li + 1, '\n', s.size() - li - 1);
  }
  pos_.offset += static_cast<int>(s.size());
  if (nlines > 0) {
    pos_.line += nlines;
    out_.line += nlines;
    int c = static_cast<int>(s.size() - li);
    pos_.column = c;
    out_.column = c;
  } else {
    pos_.column += static_cast<int>(s.size());
    out_.column += static_cast<int>(s.size());
  }
  if (is_lit) output_ += kEscape;
  last_ = pos_;
  if (size_limit_ >= 0) {
    if (is_lit) escapes_ += 2;
    // Everything written so far counts once text that is not a blank follows it.
    bool blank_end = s.empty() || s.back() == ' ' || s.back() == '\t' || s.back() == '\v';
    if (nlines > 0 ||
        (!blank_end && output_.size() - escapes_ > static_cast<size_t>(size_limit_))) {
      too_big_ = true;
    }
  }
}

// Writes the white space before a comment at `pos`; `next` is the position of the token that
// follows, `prev` the comment before in the same run, if any.
void Printer::WriteCommentPrefix(Position pos, Position next, const Comment* prev, Tok tok) {
  if (output_.empty()) return;
  if (pos.line == last_.line && (prev == nullptr || prev->text[1] != '/')) {
    // Comment on the same line as the last item: separated by a tab, so that the trailing
    // comments of consecutive lines align, or by a blank when code follows on the same line.
    // A pending cell break is separation enough (struct fields and const or var entries
    // put their comments in a cell of their own); pending blanks go.
    bool has_sep = false;
    if (prev == nullptr) {
      size_t j = 0;
      for (size_t i = 0; i < wsbuf_.size(); ++i) {
        WhiteSpace ch = wsbuf_[i];
        if (ch == kBlank) {
          wsbuf_[i] = kIgnore;
          continue;
        }
        if (ch == kVtab) {
          has_sep = true;
          continue;
        }
        if (ch == kIndent) continue;
        j = i;
        break;
      }
      WriteWhitespace(j);
    }
    if (!has_sep) WriteByte(pos.line == next.line ? ' ' : '\t', 1);
  } else {
    // Comment on a different line: drop pending blanks and the first pending line break (the
    // comment's own breaks replace it) and apply pending indentation. An unindent is applied
    // unless it is the last one and closes a block: before "}", or when the comment is not
    // aligned with the next token (a comment indented deeper than the case label after it
    // stays with the body above).
    bool dropped_linebreak = false;
    size_t j = 0;
    for (size_t i = 0; i < wsbuf_.size(); ++i) {
      WhiteSpace ch = wsbuf_[i];
      if (ch == kBlank || ch == kVtab) {
        wsbuf_[i] = kIgnore;
        continue;
      }
      if (ch == kIndent) continue;
      if (ch == kUnindent) {
        if (i + 1 < wsbuf_.size() && wsbuf_[i + 1] == kUnindent) continue;
        if (tok != Tok::kRBrace && pos.column == next.column) continue;
      } else if (ch == kNewline || ch == kFormfeed) {
        wsbuf_[i] = kIgnore;
        dropped_linebreak = prev == nullptr;
      }
      j = i;
      break;
    }
    WriteWhitespace(j);
    // As many line breaks as the source has. At the top level a dropped line break counts too,
    // which keeps the blank line before a top-level comment; a //-comment before always needs
    // one. Form feeds, so that a comment ends the alignment block above it.
    int n = 0;
    if (pos.IsValid() && last_.IsValid()) n = std::max(0, pos.line - last_.line);
    if (indent_ == 0 && dropped_linebreak) ++n;
    if (n == 0 && prev != nullptr && prev->text[1] == '/') n = 1;
    if (n > 0) WriteByte('\f', Nlimit(n));
  }
}

void Printer::WriteComment(const Comment& comment) {
  std::string_view text = comment.text;
  Position pos = PosFor(comment.pos);
  int saved_indent = indent_;
  bool restore_indent = false;
  // A line directive in column 1 stays there: indented, it would no longer be a directive.
  constexpr std::string_view kLineDirective = "//line ";
  if (text.substr(0, kLineDirective.size()) == kLineDirective &&
      (!pos.IsValid() || pos.column == 1)) {
    restore_indent = true;
    indent_ = 0;
  }
  if (text[1] == '/') {
    // A constraint line counts only when it starts its line: moving a comment that follows
    // code on the same line would join that code with the next line.
    size_t line_start = output_.find_last_of("\n\f");
    line_start = line_start == std::string::npos ? 0 : line_start + 1;
    bool starts_line = output_.find_first_not_of(" \t", line_start) == std::string::npos;
    if (starts_line && IsGoBuildLine(text)) {
      go_build_.push_back(output_.size());
    } else if (starts_line && IsPlusBuildLine(text)) {
      plus_build_.push_back(output_.size());
    }
    WriteString(pos, TrimRightSpace(text), true);
  } else {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
      size_t nl = text.find('\n', start);
      if (nl == std::string_view::npos) {
        lines.emplace_back(text.substr(start));
        break;
      }
      lines.emplace_back(text.substr(start, nl - start));
      start = nl + 1;
    }
    // A comment in column 1 that is about to be indented: its other lines get a pretend
    // indentation first, so that StripCommonPrefix decides as it will on the indented output
    // and a second formatting changes nothing.
    constexpr std::string_view kPretendIndent = "   ";
    if (pos.IsValid() && pos.column == 1 && indent_ > 0) {
      for (size_t i = 1; i < lines.size(); ++i) lines[i] = std::string(kPretendIndent) + lines[i];
    }
    StripCommonPrefix(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        WriteByte('\f', 1);
        pos = pos_;
      }
      if (!lines[i].empty()) WriteString(pos, TrimRightSpace(lines[i]), true);
    }
  }
  if (restore_indent) indent_ = saved_indent;
}

// Writes the white space pending after a run of comments: blanks go, and so do line breaks but
// for one when `needs_linebreak` (written anyway if none is pending). A dropped form feed is
// reported so that Emit can restore it.
bool Printer::WriteCommentSuffix(bool needs_linebreak, bool* dropped_ff) {
  bool wrote_newline = false;
  for (size_t i = 0; i < wsbuf_.size(); ++i) {
    WhiteSpace ch = wsbuf_[i];
    if (ch == kBlank || ch == kVtab) {
      wsbuf_[i] = kIgnore;
    } else if (ch == kNewline || ch == kFormfeed) {
      if (needs_linebreak) {
        needs_linebreak = false;
        wrote_newline = true;
      } else {
        if (ch == kFormfeed) *dropped_ff = true;
        wsbuf_[i] = kIgnore;
      }
    }
  }
  WriteWhitespace(wsbuf_.size());
  if (needs_linebreak) {
    WriteByte('\n', 1);
    wrote_newline = true;
  }
  return wrote_newline;
}

// Writes the comments that come before `next`, the position of token `tok`. Returns whether
// the last thing written was a line break. Shown by the "comments keep their places" row.
bool Printer::IntersperseComments(Position next, Tok tok, bool* dropped_ff) {
  const Comment* last = nullptr;
  Comment last_copy;
  std::vector<Comment> formatted;
  while (CommentBefore(next)) {
    const CommentGroup& group = *comment_;
    const std::vector<Comment>* list = &group.list;
    bool changed = false;
    if (last_tok_ != Tok::kImport && PosFor(group.Pos()).column == 1 &&
        group.End() + 1 == next.offset) {
      // A comment directly above the next token, starting in column 1: a doc comment, which is
      // rewritten into its canonical form. Shown by the "doc comments are rewritten" row.
      if (std::optional<std::vector<std::string>> lines = FormatDocComment(group)) {
        formatted.clear();
        for (std::string& line : *lines) {
          doc_text_.push_back(std::move(line));
          formatted.push_back({group.Pos(), doc_text_.back()});
        }
        list = &formatted;
        changed = true;
        if (formatted.empty()) {
          WriteCommentPrefix(PosFor(group.Pos()), next, last, tok);
          pos_ = next;
          last_ = next;
          NextComment();
          return WriteCommentSuffix(false, dropped_ff);
        }
      }
    }
    for (const Comment& c : *list) {
      WriteCommentPrefix(PosFor(c.pos), next, last, tok);
      WriteComment(c);
      last_copy = c;
      last = &last_copy;
    }
    if (changed) {
      last_copy = group.list.back();
      last = &last_copy;
      pos_ = PosFor(last_copy.End());
      last_ = pos_;
    }
    NextComment();
  }
  if (last == nullptr) return false;
  // A /*-comment followed by more code on its line gets a blank after it, except before a
  // comma or before a ")" or "]" closing a non-empty list. When a line break is pending, outside
  // composite literals and one-line bodies, the line break is kept instead of the blank.
  bool needs_linebreak = false;
  if ((mode_ & kNoExtraBlank) == 0 && last->text[1] == '*' && LineFor(last->pos) == next.line &&
      tok != Tok::kComma && (tok != Tok::kRParen || prev_open_ == Tok::kLParen) &&
      (tok != Tok::kRBrack || prev_open_ == Tok::kLBrack)) {
    if (ContainsLinebreak() && (mode_ & kNoExtraLinebreak) == 0 && level_ == 0) {
      needs_linebreak = true;
    } else {
      WriteByte(' ', 1);
    }
  }
  // A //-comment runs to the end of its line. The end of the file, and a "}" except in a
  // one-line body or at the end of a composite literal, also go on a line after the comments.
  if (last->text[1] == '/' || tok == Tok::kEOF ||
      (tok == Tok::kRBrace && (mode_ & kNoExtraLinebreak) == 0)) {
    needs_linebreak = true;
  }
  return WriteCommentSuffix(needs_linebreak, dropped_ff);
}

void Printer::WriteWhitespace(size_t n) {
  for (size_t i = 0; i < n; ++i) {
    WhiteSpace ch = wsbuf_[i];
    switch (ch) {
      case kIgnore:
        break;
      case kIndent:
        ++indent_;
        break;
      case kUnindent:
        if (--indent_ < 0) indent_ = 0;
        break;
      case kNewline:
      case kFormfeed:
        // A line break before an unindent is written after it, so that the next line gets the
        // reduced indentation.
        if (i + 1 < n && wsbuf_[i + 1] == kUnindent) {
          wsbuf_[i] = kUnindent;
          wsbuf_[i + 1] = kFormfeed;
          --i;
          continue;
        }
        WriteByte(static_cast<char>(ch), 1);
        break;
      default:
        WriteByte(static_cast<char>(ch), 1);
        break;
    }
  }
  wsbuf_.erase(wsbuf_.begin(), wsbuf_.begin() + static_cast<long>(n));
}

bool Printer::ContainsLinebreak() const {
  for (WhiteSpace ch : wsbuf_) {
    if (ch == kNewline || ch == kFormfeed) return true;
  }
  return false;
}

// Writes the pending comments before `next`, or else the pending white space.
bool Printer::Flush(Position next, Tok tok, bool* dropped_ff) {
  if (CommentBefore(next)) return IntersperseComments(next, tok, dropped_ff);
  WriteWhitespace(wsbuf_.size());
  return false;
}

// ---- print items ----

// Remembers whether the last token opened a list, for the blank after a /*-comment.
void Printer::UpdatePrevOpen() {
  switch (last_tok_) {
    case Tok::kIllegal:
      break;
    case Tok::kLParen:
    case Tok::kLBrack:
      prev_open_ = last_tok_;
      break;
    default:
      prev_open_ = Tok::kIllegal;
  }
}

void Printer::Ws(WhiteSpace ws) {
  UpdatePrevOpen();
  if (ws == kIgnore) return;
  wsbuf_.push_back(ws);
  if (ws == kNewline || ws == kFormfeed) implied_semi_ = false;
  last_tok_ = Tok::kIllegal;
}

void Printer::SetPos(int offset) {
  if (offset >= 0) pos_ = PosFor(offset);
}

void Printer::PrintToken(Tok t) {
  UpdatePrevOpen();
  std::string_view s = TokString(t);
  // Two tokens that would fuse into another token get a blank between them: - -x, not --x.
  if (MayCombine(last_tok_, s[0])) wsbuf_.assign(1, kBlank);
  // Tokens after which a line break would insert a semicolon.
  bool implied = false;
  switch (t) {
    case Tok::kBreak:
    case Tok::kContinue:
    case Tok::kFallthrough:
    case Tok::kReturn:
    case Tok::kInc:
    case Tok::kDec:
    case Tok::kRParen:
    case Tok::kRBrack:
    case Tok::kRBrace:
      implied = true;
      break;
    default:
      break;
  }
  last_tok_ = t;
  Emit(s, false, implied);
}

void Printer::PrintIdent(std::string_view name) {
  UpdatePrevOpen();
  last_tok_ = Tok::kIdent;
  Emit(name, false, true);
}

void Printer::PrintLit(Tok kind, std::string_view value) {
  UpdatePrevOpen();
  last_tok_ = kind;
  Emit(value, true, true);
}

void Printer::PrintText(std::string_view text) {
  UpdatePrevOpen();
  last_tok_ = Tok::kString;
  Emit(text, true, true);
}

void Printer::Emit(std::string_view data, bool is_lit, bool implied_semi) {
  Position next = pos_;
  bool dropped_ff = false;
  bool wrote_newline = Flush(next, last_tok_, &dropped_ff);
  // Line breaks the source has before this token are kept where they cannot insert a semicolon
  // (after an operator, a comma or an opening bracket); one fewer when the comments already
  // ended a line, so that at most one blank line results. A form feed dropped after the
  // comments comes back as one.
  if (!implied_semi_) {
    int n = Nlimit(next.line - pos_.line);
    if (wrote_newline && n == kMaxNewlines) n = kMaxNewlines - 1;
    if (n > 0) {
      WriteByte(dropped_ff ? '\f' : '\n', n);
      implied_semi = false;
    }
  }
  if (line_ptr_ != nullptr) {
    *line_ptr_ = out_.line;
    line_ptr_ = nullptr;
  }
  WriteString(next, data, is_lit);
  implied_semi_ = implied_semi;
}

// ---- build constraints ----

namespace {

bool IsNL(char c) { return c == '\n' || c == '\f'; }

// Skips an escaped text starting at `pos`: a line break inside a comment does not end a line.
size_t SkipEscaped(std::string_view out, size_t pos) {
  if (pos < out.size() && out[pos] == kEscape) {
    size_t close = out.find(kEscape, pos + 1);
    return close == std::string_view::npos ? out.size() : close + 1;
  }
  return pos;
}

std::string_view LineAt(std::string_view out, size_t start) {
  size_t pos = SkipEscaped(out, start);
  while (pos < out.size() && !IsNL(out[pos])) pos = SkipEscaped(out, pos + 1);
  if (pos < out.size()) ++pos;
  return out.substr(start, pos - start);
}

void AppendLines(std::string* x, std::string_view y) {
  if (!y.empty() && IsNL(y[0]) &&
      (x->empty() || (x->size() >= 2 && IsNL(x->back()) && IsNL((*x)[x->size() - 2])))) {
    y.remove_prefix(1);
  }
  *x += y;
}

}  // namespace

// Moves the build constraint lines into one block after the file's leading comments, followed
// by a blank line. Shown by the "build constraints gain a canonical //go:build line" and
// "// +build lines are recomputed from //go:build" rows.
void Printer::FixGoBuildLines() {
  if (go_build_.empty() && plus_build_.empty()) return;
  size_t insert = 0;
  for (size_t pos = 0;;) {
    bool blank = true;
    while (pos < output_.size() && (output_[pos] == ' ' || output_[pos] == '\t')) ++pos;
    if (pos + 3 < output_.size() && output_[pos] == kEscape && output_[pos + 1] == '/' &&
        output_[pos + 2] == '/') {
      blank = false;
      pos = SkipEscaped(output_, pos);
      while (pos < output_.size() && !IsNL(output_[pos])) pos = SkipEscaped(output_, pos + 1);
    }
    if (pos >= output_.size() || !IsNL(output_[pos])) break;
    ++pos;
    if (blank) insert = pos;
  }
  if (!go_build_.empty() && go_build_[0] < insert) {
    insert = go_build_[0];
  } else if (!plus_build_.empty() && plus_build_[0] < insert) {
    insert = plus_build_[0];
  }
  // The comment text of a constraint line: without its escapes and line break.
  // Indented constraint lines (inside a body) are read like top-level ones, since they are
  // moved to the top level.
  auto text_at = [&](size_t pos) {
    std::string_view line = LineAt(output_, pos);
    while (!line.empty() && (line[0] == '\t' || line[0] == ' ')) line.remove_prefix(1);
    if (!line.empty() && line[0] == kEscape) line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && line[end] != kEscape && !IsNL(line[end])) ++end;
    return std::string(line.substr(0, end));
  };
  std::vector<std::string> go_lines;
  std::vector<std::string> plus_lines;
  for (size_t pos : go_build_) go_lines.push_back(text_at(pos));
  for (size_t pos : plus_build_) plus_lines.push_back(text_at(pos));
  std::string block;
  if (std::optional<std::vector<std::string>> canonical =
          CanonicalBuildLines(go_lines, plus_lines)) {
    for (const std::string& line : *canonical) {
      block += kEscape;
      block += line;
      block += kEscape;
      block += '\n';
    }
  } else {
    // Kept as written, but without indentation: the block sits at the top level.
    auto unindented = [&](size_t pos) {
      std::string_view line = LineAt(output_, pos);
      while (!line.empty() && (line[0] == '\t' || line[0] == ' ')) line.remove_prefix(1);
      return line;
    };
    // Lines above the insertion point stay where they are, so they are not repeated here.
    for (size_t pos : go_build_) {
      if (pos >= insert) block += unindented(pos);
    }
    for (size_t pos : plus_build_) {
      if (pos >= insert) block += unindented(pos);
    }
  }
  block += '\n';
  std::vector<size_t> to_delete = go_build_;
  to_delete.insert(to_delete.end(), plus_build_.begin(), plus_build_.end());
  std::sort(to_delete.begin(), to_delete.end());
  std::string after;
  size_t start = insert;
  std::string_view out = output_;
  for (size_t end : to_delete) {
    if (end < start) continue;
    AppendLines(&after, out.substr(start, end - start));
    start = end + LineAt(out, end).size();
  }
  AppendLines(&after, out.substr(start));
  if (after.size() >= 2 && IsNL(after.back()) && IsNL(after[after.size() - 2])) after.pop_back();
  output_.resize(insert);
  output_ += block;
  output_ += after;
}

// ---- entry points ----

std::string Printer::PrintWholeFile() {
  output_.reserve(file_.source.size() + file_.source.size() / 4);  // room for escapes and tabs
  for (const CommentGroup* g : file_.comments) comments_.push_back(g);
  // Without the file's list of comments, the doc and line comments attached to nodes are used.
  use_node_comments_ = comments_.empty();
  NextComment();
  FileLayout();
  implied_semi_ = false;
  bool dropped = false;
  Flush(Position{kInfinity, kInfinity, 0}, Tok::kEOF, &dropped);  // the comments at the end
  FixGoBuildLines();
  return std::move(output_);
}

// Measures `n` by printing it alone in a fresh printer, with only its own attached comments, so
// that the size does not depend on where the node appears. A node that prints over several lines
// does not fit; printing stops as soon as the node is known not to fit.
int Printer::NodeSize(const Node* n, int max_size) {
  if (too_big_) return max_size + 1;  // this printer's own output is thrown away anyway
  int& cached = (*sizes_)[n->id];
  if (cached >= 0) return cached;
  int size = max_size + 1;
  cached = size;  // too big at first: ends a measurement recursing into `n`
  Printer sub(file_, sizes_);
  sub.use_node_comments_ = true;
  sub.size_limit_ = max_size;
  sub.NextComment();
  switch (n->kind) {
    case NodeKind::kBadStmt:
    case NodeKind::kDeclStmt:
    case NodeKind::kEmptyStmt:
    case NodeKind::kLabeledStmt:
    case NodeKind::kExprStmt:
    case NodeKind::kSendStmt:
    case NodeKind::kIncDecStmt:
    case NodeKind::kAssignStmt:
    case NodeKind::kGoStmt:
    case NodeKind::kDeferStmt:
    case NodeKind::kReturnStmt:
    case NodeKind::kBranchStmt:
    case NodeKind::kBlockStmt:
    case NodeKind::kIfStmt:
    case NodeKind::kCaseClause:
    case NodeKind::kSwitchStmt:
    case NodeKind::kTypeSwitchStmt:
    case NodeKind::kCommClause:
    case NodeKind::kSelectStmt:
    case NodeKind::kForStmt:
    case NodeKind::kRangeStmt:
      // A label is outdented; one level of indentation gives it something to take away.
      if (n->kind == NodeKind::kLabeledStmt) sub.indent_ = 1;
      sub.Stmt(n, false);
      break;
    default:
      sub.Expr(n);
      break;
  }
  sub.implied_semi_ = false;
  bool dropped = false;
  sub.Flush(Position{kInfinity, kInfinity, 0}, Tok::kEOF, &dropped);
  if (sub.too_big_) return size;
  // Measure as the final output would be: without escapes and trailing blanks.
  int len = 0;
  int trailing = 0;
  bool escaped = false;
  for (char c : sub.output_) {
    if (c == kEscape) {
      escaped = !escaped;
      continue;
    }
    if (c == '\n' || c == '\f') return size;
    if (!escaped && (c == ' ' || c == '\t' || c == '\v')) {
      ++trailing;
    } else {
      len += trailing + 1;
      trailing = 0;
    }
    if (len > max_size) return size;
  }
  if (len <= max_size) {
    size = len;
    cached = size;
  }
  return size;
}

}  // namespace internal

std::string PrintFile(const File& file) {
  internal::NodeSizes sizes(file.NodeCount(), -1);
  internal::Printer printer(file, &sizes);
  return AlignColumns(printer.PrintWholeFile());
}

}  // namespace vantor::codegen::golang::format
