/*
 * Pins which names Ident leaves plain, which it puts in backticks and which the Require checks
 * refuse, plus the escapes StringContent emits.
 */
#include "codegen/scala/naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"

namespace vantor::codegen::scala {
namespace {

TEST(ScalaNamingTest, NamesStandAlonePlainOrInBackticks) {
  struct Case {
    std::string name;
    std::string want;
  } cases[] = {
      {"userId", "userId"}, {"_private", "_private"}, {"type", "`type`"},
      {"class", "`class`"}, {"object", "`object`"},   {"first-name", "`first-name`"},
      {"2fa", "`2fa`"},     {"name_", "`name_`"},     {"_", "`_`"},
      {"名字", "`名字`"},   {"a b", "`a b`"},         {"forSome", "`forSome`"},
  };
  for (const Case& c : cases) EXPECT_EQ(Ident(c.name), c.want) << c.name;
}

TEST(ScalaNamingTest, NamesThatCannotBeWrittenAreRefusedByName) {
  // The three-argument constructor keeps the embedded NUL, which a plain literal would cut off.
  for (const std::string& bad :
       std::vector<std::string>{"", "a`b", "a\nb", std::string("a\0b", 3)}) {
    EXPECT_FALSE(IsQuotable(bad));
    try {
      RequireQuotable("属性名称", bad);
      FAIL() << "accepted " << bad;
    } catch (const Error& e) {
      // rfind at position 0 is a prefix test: the message must start with `what`, a space and the
      // opening quote.
      EXPECT_EQ(std::string(e.what()).rfind("属性名称 \"", 0), 0u) << e.what();
      // The name "a\nb" must not put a raw line break into the message.
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
    EXPECT_THROW(Ident(bad), Fault);
  }
  // Words joined with others: letters, digits and "_", a letter first.
  for (const std::string bad : {"first-name", "2fa", "_x", "a.b", "", "名字"}) {
    EXPECT_THROW(RequireWord("服务名称", bad), Error) << bad;
  }
  // A reserved word is accepted where the name is only joined with other words.
  EXPECT_EQ(RequireWord("服务名称", "type"), "type");
  for (const std::string bad : {"type", "My.Pkg", "a-b", "_a", ""}) {
    EXPECT_THROW(RequirePackageSegment("父模块名称", bad), Error) << bad;
  }
}

TEST(ScalaNamingTest, StringContentEscapesWhatEndsOrChangesALiteral) {
  EXPECT_EQ(StringContent("用户\"甲\"\\乙"), "用户\\\"甲\\\"\\\\乙");
  EXPECT_EQ(StringContent("a\nb\tc\x01"), "a\\nb\\tc\\u0001");
  // Dollar signs stay unescaped; only plain literals receive this text.
  EXPECT_EQ(StringContent("$name ${x}"), "$name ${x}");
}

}  // namespace
}  // namespace vantor::codegen::scala
