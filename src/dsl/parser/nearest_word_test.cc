/*
 * Checks the hint helpers against small tables: EditDistance on pairs in both orders, NearestWord
 * on misspellings, limits and ties, and the text DidYouMean gives for a hit and a miss.
 */
#include "dsl/parser/nearest_word.h"

#include <gtest/gtest.h>

namespace vantor::dsl::parser {
namespace {

TEST(EditDistanceTest, CountsInsertionsDeletionsSubstitutionsAndSwapsIgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    size_t distance;
  };
  // "ca" to "abc" is 3, not 2: swapping to "ac" and then inserting "b" would change a letter
  // twice, so the swap does not count here.
  const Case cases[] = {
      {"", "", 0},
      {"query", "query", 0},
      {"querry", "query", 1},
      {"pots", "post", 1},
      {"Services", "service", 1},
      {"", "get", 3},
      {"kitten", "sitting", 3},
      {"PUT", "put", 0},
      {"ca", "abc", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    // The distance must be the same both ways, so each pair also runs reversed.
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(NearestWordTest, NamesOnlyAWordCloseEnoughToBeASlip) {
  const std::vector<std::string_view> verbs = {"get",     "head",  "post",    "put",  "delete",
                                               "options", "trace", "connect", "patch"};
  const std::vector<std::string_view> types = {"command", "query"};
  struct Case {
    const char* word;
    // A reference, so each case shares verbs or types, and both outlive the cases array.
    const std::vector<std::string_view>& known;
    const char* nearest;
  };
  // "pust" is one edit from both "post" and "put"; "post" is listed first and the strict less-than
  // keeps it. "ge" is one edit from "get", but 2 × 1 is not below its two letters.
  const Case cases[] = {
      {"querry", types, "query"},
      {"comand", types, "command"},
      {"pots", verbs, "post"},
      {"delet", verbs, "delete"},
      {"GETT", verbs, "get"},
      // Among equally near words, the first listed.
      {"pust", verbs, "post"},
      {"quary", types, "query"},
      // As many edits as half the word, or more than two, is another word.
      {"ge", verbs, ""},
      {"read", types, ""},
      {"comics", types, ""},
      // A known word needs no hint.
      {"query", types, ""},
      {"", types, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestWord(c.word, c.known), c.nearest) << c.word;
  }
  EXPECT_EQ(DidYouMean("querry", types), "; did you mean \"query\"?");
  // "select" is more than two edits from both types, so there is no hint.
  EXPECT_EQ(DidYouMean("select", types), "");
}

}  // namespace
}  // namespace vantor::dsl::parser
