#pragma once
// Column alignment of printer output ("elastic tabstops"): a cell ends at a tab or vertical tab;
// consecutive lines that share a column are padded with spaces to a common width; leading empty
// cells are written as tabs; a form feed ends a block of aligned lines. Text between two
// kEscape bytes is opaque. Afterwards trailing blanks are removed and escapes dropped.
// Follows Go's text/tabwriter; see LICENSE in this folder for its BSD license.
#include <string>
#include <string_view>
#include <vector>

namespace vantor::codegen::golang::format {

inline constexpr char kEscape = '\xff';

// Aligns `input` with gofmt's settings (tab width 8, padding 1, spaces for alignment, tabs for
// indentation, empty columns discarded) and returns the final text.
std::string AlignColumns(std::string_view input);

// Removes escapes and trailing blanks without aligning; vertical tabs become tabs.
std::string TrimRaw(std::string_view input);

}  // namespace vantor::codegen::golang::format
