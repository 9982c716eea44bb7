/*
 * Checks wildcard extraction, path joining and URL cleaning against tables of inputs and expected
 * results.
 */
#include "dsl/expr/http_path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantor::dsl::expr {
namespace {

using ::testing::ElementsAreArray;

TEST(HTTPPathTest, ExtractsWildcards) {
  struct Case {
    std::string path;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"/users/{id}/orders/{*rest}", {"id", "rest"}},
      {"/{a}/{a}", {"a", "a"}},  // duplicates kept
      {"/{Id_2}x", {"Id_2"}},    // the closing brace ends the match, not the segment
      {"{id}/{}/{*}/{a-b}/{ id}", {}},
      {"//{x}", {"x"}},
      {"/{**x}/{x", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(ExtractHTTPWildcards(c.path), ElementsAreArray(c.names)) << c.path;
  }
}

TEST(HTTPPathTest, JoinsAndCleans) {
  struct Case {
    std::vector<std::string> pieces;
    std::string joined;
  };
  const Case joins[] = {
      {{"", ""}, ""},
      {{"/api"}, "/api"},
      {{"/api/", "/users/"}, "/api/users"},
      {{"a", "b"}, "a/b"},
      {{"/a", "../.."}, "/"},
      {{"a", "../../b"}, "../b"},
      {{"/a//b/./c"}, "/a/b/c"},
      {{"", "x"}, "x"},
      {{"a", ".."}, "."},
  };
  for (const Case& c : joins) {
    EXPECT_EQ(JoinPaths(c.pieces), c.joined) << ::testing::PrintToString(c.pieces);
  }
  const std::pair<std::string, std::string> urls[] = {
      {"", "/"},  {"users", "/users"}, {"//x", "/x"}, {"/x/", "/x/"},      {"x/", "/x"},
      {"/", "/"}, {"//", "/"},         {"/./", "/"},  {"/a/../b/", "/b/"}, {"/a/./b//c", "/a/b/c"},
      {".", "/"},
  };
  for (const auto& [in, out] : urls) EXPECT_EQ(CleanURLPath(in), out) << in;
}

}  // namespace
}  // namespace vantor::dsl::expr
