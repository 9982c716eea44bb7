#pragma once
// "did you mean" hints: the known word a misspelt one was most likely meant to be.
#include <string>
#include <string_view>
#include <vector>

namespace vantor::dsl::parser {

// The number of single-letter insertions, deletions, substitutions and swaps of two neighbouring
// letters between a and b (each letter changed once at most), letters compared without regard to
// ASCII case.
size_t EditDistance(std::string_view a, std::string_view b);

// The word of `known` nearest to `word`, when it is close enough to be a slip of the keyboard: at
// most two edits, and fewer than half the letters of `word` (so "id" is not taken for "ip");
// among equally near words the first. "" when none is, or when `word` is one of them.
std::string NearestWord(std::string_view word, const std::vector<std::string_view>& known);

// `; did you mean "WORD"?` for NearestWord, or "" when there is none.
std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& known);

}  // namespace vantor::dsl::parser
