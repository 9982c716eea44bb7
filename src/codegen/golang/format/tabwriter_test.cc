#include "codegen/golang/format/tabwriter.h"

#include <gtest/gtest.h>

namespace vantor::codegen::golang::format {
namespace {

TEST(AlignColumns, PadsCellsOfConsecutiveLinesToOneWidth) {
  const std::pair<std::string, std::string> cases[] = {
      // Cells end at a tab or vertical tab; a column is as wide as its widest cell plus one.
      {"a\tb\nccc\td\n", "a   b\nccc d\n"},
      {"a\vb\vc\nlong\vx\vy\n", "a    b c\nlong x y\n"},
      // The last cell of a line does not belong to a column.
      {"a\tb\nccccc\n", "a b\nccccc\n"},
      // Leading empty cells are indentation and become tabs.
      {"\tx\ty\n\tlonger\tz\n", "\tx      y\n\tlonger z\n"},
      // A form feed ends the block of aligned lines.
      {"a\tb\fccc\td\n", "a b\nccc d\n"},
      // Escaped text is one opaque piece: its tabs do not split cells and escapes disappear.
      {"\xff"
       "a\tb"
       "\xff\tc\nd\te\n",
       "a\tb c\nd   e\n"},
      // Trailing blanks are removed.
      {"x  \ny\t\n", "x\ny\n"},
  };
  for (const auto& [input, want] : cases) EXPECT_EQ(AlignColumns(input), want) << input;
}

}  // namespace
}  // namespace vantor::codegen::golang::format
