/*
 * Checks ToYAML both by loading its output back with yaml-cpp and by comparing exact output text.
 */
#include "openapi/yaml.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

namespace vantor::openapi {
namespace {

TEST(OpenAPIYamlTest, TextThatReadsAsSomethingElseIsQuoted) {
  struct Case {
    const char* text;
    bool quoted;
  } cases[] = {
      {"1.0.0", true},      {"2", true},
      {"true", true},       {"No", true},
      {"on", true},         {"null", true},
      {"~", true},          {"2020-01-01", true},
      {"-1", true},         {".5", true},
      {".inf", true},       {"200", true},
      {"", true},           {"a: b", true},
      {"#x", true},         {"line\nbreak", true},
      {"hello", false},     {"/orders/{id}", false},
      {"x-rate", false},    {"-x", false},
      {"订单 详情", false}, {"Not Found response.", false},
  };
  // Some texts expected quoted ("", "a: b", "#x", a line break) are not caught by
  // MayReadAsNonText; the emitter quotes those itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Json doc = Json::object();
    // The same text serves as key and value, so both places a text is written are checked.
    doc[c.text] = c.text;
    const std::string out = ToYAML(doc);
    YAML::Node node = YAML::Load(out);
    ASSERT_TRUE(node.IsMap()) << out;
    YAML::Node key = node.begin()->first;
    YAML::Node value = node.begin()->second;
    EXPECT_EQ(key.as<std::string>(), c.text) << out;
    EXPECT_EQ(value.as<std::string>(), c.text) << out;
    // yaml-cpp tags a quoted scalar "!" and a plain one "?".
    EXPECT_EQ(value.Tag() == "!", c.quoted) << out;
  }
}

TEST(OpenAPIYamlTest, NumbersBooleansAndEmptyContainers) {
  Json doc = Json::object();
  doc["int"] = 5;
  // A float with no fraction prints as 5, and 1e20 below as its full digits.
  doc["whole"] = 5.0;
  doc["fraction"] = 0.1;
  doc["large"] = 1e20;
  doc["flag"] = true;
  doc["list"] = Json::array();
  doc["map"] = Json::object();
  // Output follows the tree's insertion order: "b" before "a", and the top-level keys in the order
  // set.
  doc["nested"] = {{"b", 1}, {"a", Json::array({"x", 2})}};
  EXPECT_EQ(ToYAML(doc), R"(int: 5
whole: 5
fraction: 0.1
large: 100000000000000000000
flag: true
list: []
map: {}
nested:
  b: 1
  a:
    - x
    - 2
)");
  // A null document on its own is written as "~".
  EXPECT_EQ(ToYAML(Json()), "~\n");
}

}  // namespace
}  // namespace vantor::openapi
