/*
 * Tests Goify on splits at ":", reserved words before and after capitalisation, and separator-only
 * and empty input, and checks that ReservedGo holds exactly 55 words.
 */
#include "codegen/golang/naming.h"

#include <gtest/gtest.h>

namespace vantor::codegen::golang {
namespace {

TEST(GoifyTest, MakesGoIdentifiers) {
  struct Case {
    const char* in;
    bool upper;
    const char* want;
  };
  const Case cases[] = {
      {"x:y", true, "X"},          {":x", false, "x"},       {"string", false, "string_"},
      {"string", true, "String"},  {"type", false, "type_"}, {"Type", true, "Type"},
      {"--", true, "Val"},         {"--", false, "val"},     {"", true, ""},
      {"user_id", true, "UserId"}, {"nil", false, "nil_"},   {"time:stamp", false, "time_"},
  };
  for (const auto& c : cases) EXPECT_EQ(Goify(c.in, c.upper), c.want) << c.in;
}

TEST(ReservedGoTest, HoldsTheFullWordList) {
  // The 55 are 19 predeclared types, 26 words in the keyword group including "delete", 4
  // predeclared names and 6 package names.
  EXPECT_EQ(ReservedGo().size(), 55u);
  for (const char* w : {"uintptr", "fallthrough", "iota", "url", "delete"}) {
    EXPECT_TRUE(ReservedGo().at(w)) << w;
  }
}

}  // namespace
}  // namespace vantor::codegen::golang
