#include "dsl/parser/doc_node.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/error.h"

namespace vantor::dsl::parser {
namespace {

const std::string kFile = "f.yaml";

// The node of a document that lives as long as the test program.
DocNode Doc(const std::string& yaml) {
  static std::deque<YamlTree> trees;
  const YamlTree& tree = trees.emplace_back(YamlTree::Parse(yaml, 1000));
  return DocNode(&kFile, &tree, tree.root(), "", true);
}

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

// Text may hold tabs and line breaks; a name may not. Other control characters, which escapes
// write, are refused in both, and a short text is named with them shown.
TEST(DocNodeTest, ControlCharactersAreRefused) {
  EXPECT_EQ(Doc("v: \"a\\tb\\r\\nc\"").Get("v").Text(), "a\tb\r\nc");
  struct Case {
    const char* yaml;
    const char* problem;  // of Text(), or of RequireName() when Text() accepts it
  } cases[] = {
      {"v: \"a\\0b\"", "holds the control character \\x00 in \"a\\x00b\""},
      {"v: \"\\e[2J\"", "holds the control character \\x1b in \"\\x1b[2J\""},
      {"v: \"\\x7f\"", "holds the control character \\x7f in \"\\x7f\""},
      {"v: \"a\\tb\"", "holds the control character \\x09 in \"a\\x09b\""},
      {"v: \"a\\nb\"", "holds the control character \\x0a in \"a\\x0ab\""},
  };
  for (const Case& c : cases) {
    try {
      DocNode v = Doc(c.yaml).Get("v");
      v.RequireName(*v.Text());
      ADD_FAILURE() << c.yaml;
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), "description file \"f.yaml\": \"v\" " + std::string(c.problem));
    }
  }
  // A long text is not repeated in the message.
  try {
    Doc("v: \"" + std::string(100, 'a') + "\\0\"").Get("v").ScalarText();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "description file \"f.yaml\": \"v\" holds the control character \\x00");
  }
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
