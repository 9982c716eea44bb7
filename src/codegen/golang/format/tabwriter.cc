// Follows Go's text/tabwriter; see LICENSE in this folder for its BSD license.
#include "codegen/golang/format/tabwriter.h"

#include <cstdint>
#include <cstring>

namespace vantor::codegen::golang::format {
namespace {

// With tabs, a cell is rounded up to a multiple of 8 columns, and the padding is added to the
// widest cell of a column.
constexpr int kTabWidth = 8;
constexpr int kPadding = 1;

// Counts the bytes that start a UTF-8 sequence, eight at a time while they are all ASCII.
int RuneCount(std::string_view s) {
  // A zero AND means all eight bytes are ASCII, so none is a continuation byte; otherwise each
  // byte is tested. Example: "é" is C3 A9, two bytes with one continuation, so it counts as one
  // rune.
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  size_t continuations = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if ((word & kHighBits) == 0) continue;
    for (size_t j = i; j < i + 8; ++j) continuations += (s[j] & 0xC0) == 0x80;
  }
  for (; i < s.size(); ++i) continuations += (s[i] & 0xC0) == 0x80;
  return static_cast<int>(s.size() - continuations);
}

// Drops trailing blanks of each line and the escape bytes, as the last stage of the output.
class Trimmer {
 public:
  explicit Trimmer(std::string* out) : out_(out) {}
  static bool IsSpecial(char c) {
    return c == '\t' || c == ' ' || c == '\n' || c == '\f' || c == kEscape || c == '\v';
  }
  // Padding: blanks that are kept only when text follows on the line.
  void WriteRepeated(char c, int n) {
    if (n <= 0) return;
    if (state_ == kEscaped) {
      out_->append(static_cast<size_t>(n), c);
      return;
    }
    state_ = kSpace;
    space_.append(static_cast<size_t>(n), c);
  }
  void Write(std::string_view data) {
    for (size_t i = 0; i < data.size(); ++i) {
      char b = data[i];
      if (b == '\v') b = '\t';
      if (state_ == kText && b != '\t' && b != ' ' && b != '\n' && b != '\f' && b != kEscape &&
          b != '\v') {
        // Copy a run of plain text at once.
        size_t j = i + 1;
        while (j < data.size() && !IsSpecial(data[j])) ++j;
        out_->append(data.data() + i, j - i);
        i = j - 1;
        continue;
      }
      if (state_ == kEscaped && b != kEscape) {
        // Escaped text is written as it is, vertical tabs included, up to the closing escape.
        size_t j = data.find(kEscape, i + 1);
        if (j == std::string_view::npos) j = data.size();
        out_->append(data.data() + i, j - i);
        i = j - 1;
        continue;
      }
      // In kSpace, blanks are collected, and a newline or form feed drops them and writes '\n'.
      // Any other byte writes them first. Escape bytes themselves are never written.
      switch (state_) {
        case kSpace:
          if (b == '\t' || b == ' ') {
            space_ += b;
          } else if (b == '\n' || b == '\f') {
            space_.clear();
            *out_ += '\n';
          } else if (b == kEscape) {
            *out_ += space_;
            space_.clear();
            state_ = kEscaped;
          } else {
            *out_ += space_;
            space_.clear();
            state_ = kText;
            *out_ += b;
          }
          break;
        case kEscaped:  // at the closing escape
          state_ = kSpace;
          break;
        case kText:
          if (b == '\t' || b == ' ') {
            state_ = kSpace;
            space_ += b;
          } else if (b == '\n' || b == '\f') {
            state_ = kSpace;
            *out_ += '\n';
          } else if (b == kEscape) {
            state_ = kEscaped;
          } else {
            *out_ += b;
          }
          break;
      }
    }
  }

 private:
  // kSpace holds pending blanks, kEscaped lies between two escapes, and kText follows a visible
  // byte.
  enum State { kSpace, kEscaped, kText };
  std::string* out_;
  State state_ = kSpace;
  std::string space_;
};

// Buffers cell text in buf_, and the sizes and widths of each line's cells, until Flush sets the
// column widths and writes everything to the Trimmer.
class TabWriter {
 public:
  explicit TabWriter(Trimmer* out) : out_(out) { line_starts_.push_back(0); }

  void Write(std::string_view data) {
    size_t n = 0;
    for (size_t i = 0; i < data.size(); ++i) {
      if (in_escape_) {
        // Escaped text holds no cell or line ends: on to the escape that closes it.
        i = data.find(kEscape, i);
        if (i == std::string_view::npos) break;
      }
      char ch = data[i];
      if (!in_escape_) {
        if (ch == '\t' || ch == '\v' || ch == '\n' || ch == '\f') {
          Append(data.substr(n, i - n));
          UpdateWidth();
          n = i + 1;
          // Only a tab marks the cell htab; a cell ended by a vertical tab, newline or form feed
          // does not.
          size_t ncells = TerminateCell(ch == '\t');
          if (ch == '\n' || ch == '\f') {
            line_starts_.push_back(cells_.size());
            // A line with a single cell has no column, so the pending block can be written; a form
            // feed always ends the block.
            if (ch == '\f' || ncells == 1) Flush();
          }
        } else if (ch == kEscape) {
          Append(data.substr(n, i - n));
          UpdateWidth();
          n = i;
          in_escape_ = true;
        }
      } else if (ch == kEscape) {
        Append(data.substr(n, i + 1 - n));
        n = i + 1;
        UpdateWidth();
        // RuneCount counted both escape bytes as runes, so 2 is taken off: "\xffa\tb\xff" counts 5
        // and is 3 wide.
        cell_.width -= 2;
        in_escape_ = false;
      }
    }
    Append(data.substr(n));
  }

  void Flush() {
    // An open cell is closed so its text is written, even inside an unclosed escape. Afterwards
    // all state resets to a single empty line.
    if (cell_.size > 0) {
      if (in_escape_) {
        UpdateWidth();
        cell_.width -= 2;
        in_escape_ = false;
      }
      TerminateCell(false);
    }
    Format(0, 0, LineCount());
    buf_.clear();
    pos_ = 0;
    cell_ = {};
    cells_.clear();
    line_starts_.assign(1, 0);
    widths_.clear();
  }

 private:
  struct Cell {
    int size = 0;
    int width = 0;
    bool htab = false;
  };

  void Append(std::string_view text) {
    buf_ += text;
    cell_.size += static_cast<int>(text.size());
  }
  void UpdateWidth() {
    cell_.width += RuneCount(std::string_view(buf_).substr(pos_));
    pos_ = buf_.size();
  }
  size_t TerminateCell(bool htab) {
    cell_.htab = htab;
    cells_.push_back(cell_);
    cell_ = {};
    return cells_.size() - line_starts_.back();
  }
  int LineCount() const { return static_cast<int>(line_starts_.size()); }
  size_t LineSize(int i) const {
    size_t end = i + 1 < LineCount() ? line_starts_[i + 1] : cells_.size();
    return end - line_starts_[i];
  }
  const Cell& CellAt(int line, size_t j) const { return cells_[line_starts_[line] + j]; }

  void WritePadding(int textw, int cellw, bool use_tabs) {
    if (use_tabs) {
      // With tabs, the cell width is rounded up to a multiple of 8 and the gap is filled with
      // whole tabs: textw 0 and cellw 1 give 8, so one tab.
      cellw = (cellw + kTabWidth - 1) / kTabWidth * kTabWidth;
      int n = cellw - textw;
      out_->WriteRepeated('\t', (n + kTabWidth - 1) / kTabWidth);
      return;
    }
    out_->WriteRepeated(' ', cellw - textw);
  }

  size_t WriteLines(size_t pos, int line0, int line1) {
    for (int i = line0; i < line1; ++i) {
      bool use_tabs = true;
      size_t n = LineSize(i);
      for (size_t j = 0; j < n; ++j) {
        const Cell& c = CellAt(i, j);
        // Empty leading cells are indentation written as tabs, and once text appears the line pads
        // with spaces. A cell past the known widths, such as the line's last, gets no padding.
        if (c.size == 0) {
          if (j < widths_.size()) WritePadding(c.width, widths_[j], use_tabs);
        } else {
          use_tabs = false;
          out_->Write(std::string_view(buf_).substr(pos, c.size));
          pos += c.size;
          if (j < widths_.size()) WritePadding(c.width, widths_[j], false);
        }
      }
      // The last line has no newline, and its text is the still-open cell.
      if (i + 1 == LineCount()) {
        out_->Write(std::string_view(buf_).substr(pos, cell_.size));
        pos += cell_.size;
      } else {
        out_->Write("\n");
      }
    }
    return pos;
  }

  size_t Format(size_t pos, int line0, int line1) {
    // The recursion depth is the column, since widths_ holds the widths of the columns to its
    // left.
    size_t column = widths_.size();
    for (int current = line0; current < line1; ++current) {
      // Only lines with more than column + 1 cells have this column, since a line's last cell
      // never belongs to one.
      if (column + 1 >= LineSize(current)) continue;
      pos = WriteLines(pos, line0, current);
      line0 = current;
      int width = 0;
      bool discardable = true;
      for (; current < line1; ++current) {
        if (column + 1 >= LineSize(current)) break;
        const Cell& c = CellAt(current, column);
        // Example: "a\tb\nccc\td\n" gives column 0 a width of max(1 + 1, 3 + 1) = 4, so "a" gets
        // three spaces.
        width = std::max(width, c.width + kPadding);
        if (c.width > 0 || c.htab) discardable = false;
      }
      // A column whose cells are all empty, none of them ended by a tab, takes no width.
      if (discardable) width = 0;
      widths_.push_back(width);
      // Lines before the block were written above with the widths known so far. The block formats
      // its next column inside this call, and the loop then goes on after it.
      pos = Format(pos, line0, current);
      widths_.pop_back();
      line0 = current;
    }
    return WriteLines(pos, line0, line1);
  }

  Trimmer* out_;
  std::string buf_;
  size_t pos_ = 0;
  Cell cell_;
  bool in_escape_ = false;
  std::vector<Cell> cells_;          // cells of all pending lines
  std::vector<size_t> line_starts_;  // index in cells_ of each line's first cell
  std::vector<int> widths_;
};

}  // namespace

std::string AlignColumns(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  Trimmer trimmer(&out);
  TabWriter writer(&trimmer);
  writer.Write(input);
  writer.Flush();
  return out;
}

std::string TrimRaw(std::string_view input) {
  std::string out;
  Trimmer trimmer(&out);
  // Blanks pending at the end are never written, since no text follows them.
  trimmer.Write(input);
  return out;
}

}  // namespace vantor::codegen::golang::format
