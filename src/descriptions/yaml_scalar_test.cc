/*
 * Tests YamlScalar and the yaml template function in three ways. The first is a table of exact
 * inputs and outputs. The second writes each value, reads it back through yaml-cpp, and checks
 * that it returns as the same text and that a plainly written value decodes as neither a boolean
 * nor a double. The third checks that the template function's arguments are joined before the text
 * is judged.
 */
#include "descriptions/yaml_scalar.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace vantor::descriptions {
namespace {

TEST(YamlScalarTest, PlainOnlyWhereTheTextReadsBackAsItself) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The inputs that look numeric but are not pin the edges of the number rules. In 1:60, the 6 is
  // not 0 to 5, so it is taken as a one-digit group, and the trailing 0 is neither ':' nor '.', so
  // the text stays plain. 0x has no digit after its prefix, 1e has no exponent digits, and in
  // 1.2.3 and 12ab the exponent check meets '.' and 'a'.
  const std::vector<Case> cases = {
      // plain: what description files hold every day
      {"orderItem", "orderItem"},
      {"订单", "订单"},
      {"/order-items", "/order-items"},
      {"/{orderId}", "/{orderId}"},
      {"a,b", "a,b"},
      {"a:b", "a:b"},
      {"x#y", "x#y"},
      {"v1.2.3", "v1.2.3"},
      {"1st", "1st"},
      {"yesterday", "yesterday"},
      {"Attribute 描述", "Attribute 描述"},
      // quoted: mapping and comment markers, indicators, blanks, breaks, escapes
      {"a: b", "\"a: b\""},
      {"a:", "\"a:\""},
      {"x #y", "\"x #y\""},
      {"#x", "\"#x\""},
      {"- x", "\"- x\""},
      {"[a]", "\"[a]\""},
      {"{a}", "\"{a}\""},
      {"*x", "\"*x\""},
      {"&x", "\"&x\""},
      {"!x", "\"!x\""},
      {"|", "\"|\""},
      {">", "\">\""},
      {"'q'", "\"'q'\""},
      {"\"q\"", "\"\\\"q\\\"\""},
      {"%x", "\"%x\""},
      {"@x", "\"@x\""},
      {"`x", "\"`x\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"two\nlines", "\"two\\nlines\""},
      {"tab\there", "\"tab\\there\""},
      {"back\\slash: x", "\"back\\\\slash: x\""},
      {std::string("bell\x07"), "\"bell\\x07\""},
      // quoted: text a reader would take for null, a boolean or a number
      {"", "\"\""},
      {"~", "\"~\""},
      {"null", "\"null\""},
      {"NULL", "\"NULL\""},
      {"true", "\"true\""},
      {"False", "\"False\""},
      {"yes", "\"yes\""},
      {"off", "\"off\""},
      {"y", "\"y\""},
      {"N", "\"N\""},
      {"42", "\"42\""},
      {"-7", "\"-7\""},
      {"007", "\"007\""},
      {"0x1F", "\"0x1F\""},
      {"0o17", "\"0o17\""},
      {"1_000", "\"1_000\""},
      {"1.0", "\"1.0\""},
      {".5", "\".5\""},
      {"1e5", "\"1e5\""},
      {"-2.5E-3", "\"-2.5E-3\""},
      {".inf", "\".inf\""},
      {"-.Inf", "\"-.Inf\""},
      {".NaN", "\".NaN\""},
      {"1:30", "\"1:30\""},
      {"1:30:05.5", "\"1:30:05.5\""},
      {"0b101", "\"0b101\""},
      {"1.", "\"1.\""},
      // look numeric, are not
      {"1:60", "1:60"},
      {"0x", "0x"},
      {"1e", "1e"},
      {"1.2.3", "1.2.3"},
      {"12ab", "12ab"},
      // very long values are judged in one pass (no recursion over the text)
      {std::string(30000, '7'), "\"" + std::string(30000, '7') + "\""},
      {std::string(30000, 'a'), std::string(30000, 'a')},
  };
  // The input is streamed with a failure, so a failing case can be found among the table's rows.
  for (const Case& c : cases) {
    EXPECT_EQ(YamlScalar(c.in), c.out) << c.in;
  }
}

// The oracle: whatever is written reads back as that very text, and a plain value is never
// resolved to null, a boolean or a number.
TEST(YamlScalarTest, EveryValueReadsBackExactly) {
  // These values cover indicators in first position, document markers, blanks, line breaks, a URL
  // with '#' not preceded by a blank, and texts that read as null, a boolean or a number.
  const std::vector<std::string> values = {
      "order", "订单 说明", "a: b",   "x #y",    "",       "null",    "true",
      "Yes",   "12",        "3.5",    "0x10",    ".inf",   "- item",  "? q",
      ": c",   "[1, 2]",    "{k: v}", "&anchor", "*alias", "!tag",    "|",
      ">",     "'",         "\"",     "%d",      "@",      "`",       " ",
      "a\nb",  "a\r\nb",    "\t",     "\\",      "end:",   "c:\\dir", "k=v",
      "a, b",  "--- doc",   "...",    "1:2:3",   "+1",     "~",       "http://x.y/z?a=1#f",
      "/{id}",
  };
  for (const std::string& v : values) {
    const std::string written = YamlScalar(v);
    // The value is read as a mapping value, the same position it takes in a description file.
    YAML::Node doc = YAML::Load("k: " + written + "\n");
    YAML::Node node = doc["k"];
    ASSERT_TRUE(node.IsScalar()) << v;
    EXPECT_EQ(node.as<std::string>(), v) << written;
    // The decode checks are limited to values written plain, since the promise is that plain
    // output never resolves to a boolean or a number.
    if (written == v) {
      bool b;
      double d;
      EXPECT_FALSE(YAML::convert<bool>::decode(node, b)) << v;
      EXPECT_FALSE(YAML::convert<double>::decode(node, d)) << v;
    }
  }
}

TEST(YamlScalarTest, TemplateFunctionJudgesTheJoinedText) {
  const codegen::TemplateFunc& yaml = YamlFuncs().at("yaml");
  // The pieces are each plain and so is their join, so the braces of a path parameter stay
  // unquoted.
  EXPECT_EQ(*yaml({"/{", "order", "Id}"}).AsString(), "/{orderId}");
  EXPECT_EQ(*yaml({"/", "a: b", "s"}).AsString(), "\"/a: bs\"");
  // Each piece alone would need quotes, but the join 12 is quoted once as a whole, not piece by
  // piece.
  EXPECT_EQ(*yaml({"1", "2"}).AsString(), "\"12\"");
}

}  // namespace
}  // namespace vantor::descriptions
