#include "dsl/parser/doc_node.h"

#include <gtest/gtest.h>

#include "dsl/engine/error.h"

namespace vantor::dsl::parser {
namespace {

const std::string kFile = "f.yaml";

DocNode Doc(const std::string& yaml) { return DocNode(&kFile, YAML::Load(yaml), "", true); }

TEST(DocNodeTest, ScalarsBecomeText) {
  struct Case {
    const char* yaml;
    const char* text;
  } cases[] = {
      {"v: 1.0", "1"},         {"v: 1.50", "1.5"},
      {"v: 1e3", "1000"},      {"v: -0.25", "-0.25"},
      {"v: 0x1F", "31"},       {"v: 0o17", "15"},
      {"v: 007", "7"},         {"v: -12", "-12"},
      {"v: true", "1"},        {"v: FALSE", "0"},
      {"v: yes", "yes"},       {"v: '1.0'", "1.0"},
      {"v: .inf", "+Inf"},     {"v: 1.2.3", "1.2.3"},
      {"v: \"true\"", "true"}, {"v: 18446744073709551616", "18446744073709551616"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Doc(c.yaml).Get("v").ScalarText(), c.text) << c.yaml;
  }
  EXPECT_EQ(Doc("v:").Get("v").ScalarText(), std::nullopt);
  EXPECT_EQ(Doc("w: 1").Get("v").ScalarText(), std::nullopt);
}

// Numbers beyond what a double holds, and octal or hexadecimal integers beyond 64 bits, used to
// read as 0; the largest that fit keep their value.
TEST(DocNodeTest, NumbersThatDoNotFitAreRefused) {
  for (const std::string& number :
       {std::string("1e400"), std::string("-1e400"), std::string("1e-400"), std::string(309, '9'),
        std::string(30000, '9'), "0x1" + std::string(16, '0'), "0o2" + std::string(21, '0')}) {
    try {
      Doc("v: " + number).Get("v").ScalarText();
      ADD_FAILURE() << number;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(),
                   "description file \"f.yaml\": \"v\" is a number that does not fit in 64 bits");
      EXPECT_EQ(e.where()->line, 1u);
    }
  }
  EXPECT_EQ(Doc("v: 0xFFFFFFFFFFFFFFFF").Get("v").ScalarText(), "18446744073709551615");
  EXPECT_EQ(Doc("v: 1.7976931348623157e308").Get("v").ScalarText()->size(), 309u);
  EXPECT_EQ(Doc("v: " + std::string(308, '9')).Get("v").ScalarText()->substr(0, 20),
            "10000000000000000109");
}

TEST(DocNodeTest, TextRejectsNumbersBooleansAndContainers) {
  EXPECT_EQ(Doc("v: '12'").Get("v").Text(), "12");
  EXPECT_EQ(Doc("v: 1.2.3").Get("v").Text(), "1.2.3");
  for (const char* yaml : {"v: 12", "v: true", "v: [a]", "v: {a: 1}", "v: 1e5"}) {
    EXPECT_THROW(Doc(yaml).Get("v").Text(), Error) << yaml;
  }
  EXPECT_EQ(Doc("v: True").Get("v").Bool(), true);
  EXPECT_THROW(Doc("v: 1").Get("v").Bool(), Error);
}

TEST(DocNodeTest, KeysFoldCaseOutsideListsOnly) {
  DocNode doc = Doc("Meta:\n  NAME: x\n  list:\n    - Name: y\n      type: {Primitive: int}\n");
  EXPECT_EQ(doc.Get("meta").Get("name").Text(), "x");
  DocNode element = doc.Get("META").Get("list").List()[0];
  EXPECT_FALSE(element.Get("name").Present());
  EXPECT_EQ(element.Get("Name").Text(), "y");
  EXPECT_FALSE(element.Get("type").Get("primitive").Present());
  EXPECT_EQ(element.path(), "META.list[0]");
  try {
    element.Get("Name").Get("x");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "description file \"f.yaml\": \"META.list[0].Name\" must be a map, not text");
  }
}

}  // namespace
}  // namespace vantor::dsl::parser
