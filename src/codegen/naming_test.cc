/*
 * Table-driven gtest cases check the naming helpers against expected strings. Each case is traced
 * through the splitting, wrapping and numbering rules. The NameScope tests call methods in
 * sequence on one scope, because every result depends on the names handed out before it.
 */
#include "codegen/naming.h"

#include <gtest/gtest.h>

namespace vantor::codegen {
namespace {

TEST(CamelCaseTest, SplitsWordsAndCapitalisesLowerCaseOnes) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
  };
  // "USER-NAME" stays one word because no lower-case character meets a capital. "order2item" stays
  // one word because the digit counts as lower case.
  const Case cases[] = {
      {"user_id", "UserId", "userId"},
      {"userID", "UserID", "userID"},
      {"user-name", "UserName", "userName"},
      {"USER-NAME", "USERNAME", "uSERNAME"},
      {"HelloWorld", "HelloWorld", "helloWorld"},
      {"HTTPServer", "HTTPServer", "hTTPServer"},
      {"v1_beta", "V1Beta", "v1Beta"},
      {"order2item", "Order2item", "order2item"},
      {"_private", "Private", "private"},
      {"data__set", "DataSet", "dataSet"},
      {"x:y", "XY", "xY"},
      {"a", "A", "a"},
      {"--", "", ""},
      {"", "", ""},
      {"id", "Id", "id"},  // the initialism table marks nothing, so never "ID"
      {"été_prochain", "ÉtéProchain", "étéProchain"},
      {"订单_item", "订单Item", "订单Item"},
      {"a-_-b.c", "ABC", "aBC"},
  };
  for (const auto& c : cases) {
    // Every input is checked in both forms against the same table row.
    EXPECT_EQ(CamelCase(c.in, true), c.upper) << c.in;
    EXPECT_EQ(CamelCase(c.in, false), c.lower) << c.in;
  }
}

TEST(SnakeCaseTest, InsertsUnderscoresBeforeWordStarts) {
  // "userID" gives "userid" because no lower-case letter follows the 'D'. "MyOAuthOAuth" is
  // lowered by the replacement table before splitting, so it gets no underscores.
  const std::pair<const char*, const char*> cases[] = {
      {"HelloWorld", "hello_world"},
      {"HTTPServer", "http_server"},
      {"APIKey", "api_key"},
      {"userID", "userid"},
      {"OAuthToken", "oauth_token"},
      {"XMLHttpRequest", "xml_http_request"},
      {"snake_Case", "snake__case"},
      {"USER-NAME", "user-name"},
      {"MyOAuthOAuth", "myoauthoauth"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(SnakeCase(in), want) << in;
}

TEST(WrapTextTest, BreaksAtWhiteSpaceByCharacters) {
  const std::string ten_a(10, 'a');
  std::string cjk;
  // 200 characters with no white space in 600 bytes; each wrap case below would break differently
  // if bytes were counted.
  for (int i = 0; i < 100; ++i) cjk += "描述";
  struct Case {
    std::string text;
    int width;
    std::string want;
  };
  const Case cases[] = {
      {"the quick brown fox", 10, "the quick\nbrown fox"},
      {"  padded line \t", 20, "padded line"},
      {ten_a + " b", 5, ten_a + "\nb"},
      {"a\n\nb", 5, "a\n\nb"},
      {"", 5, ""},
      // Widths count characters, not bytes.
      {"ééééé ééééé", 5, "ééééé\nééééé"},
      {"描述　描述", 2, "描述\n描述"},  // an ideographic space is white space too
      // A line with no white space at all is left whole, with no empty line after it.
      {cjk, 77, cjk},
      {cjk + "\nnext", 77, cjk + "\nnext"},
      {"x " + cjk, 77, "x\n" + cjk},
      {cjk + " tail", 77, cjk + "\ntail"},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.want) << c.text;
}

TEST(IndentTest, PrefixesLinesThatAreNotEmpty) {
  EXPECT_EQ(Indent("a\n\nb", "// "), "// a\n\n// b");
  EXPECT_EQ(Indent("a\n", "\t"), "\ta\n");
  EXPECT_EQ(Indent("", "// "), "");
}

TEST(CommentTest, JoinsStripsWrapsAndPrefixes) {
  EXPECT_EQ(Comment({"line one\n   indented line", "second"}),
            "// line one\n// indented line\n// second");
  EXPECT_EQ(Comment({""}), "");
  EXPECT_EQ(Comment({}), "");
  // After trimming, the text is 99 characters. Spaces sit at 4, 9, …, 74, so the first line is
  // characters 0-73. The rest starts at 75 and is 24 characters long.
  std::string words;
  for (int i = 0; i < 20; ++i) words += "word ";  // 100 characters
  // The last space within 77 characters ends the first line; it is dropped.
  EXPECT_EQ(Comment({words}), "// " + words.substr(0, 74) + "\n// " + words.substr(75, 24));
  std::string cjk;
  // 120 characters with no white space stay on one line even though they exceed 77.
  for (int i = 0; i < 60; ++i) cjk += "用户";
  EXPECT_EQ(Comment({cjk}), "// " + cjk);
}

// Meets Hashable through its own Hash member without deriving from Hasher.
struct FakeType {
  std::string key;
  std::string Hash() const { return key; }
};

class FakeHasher : public Hasher {
 public:
  // Every FakeHasher yields the same key "h".
  std::string Hash() const override { return "h"; }
};

TEST(NameScopeTest, HandsOutEachNameOnce) {
  NameScope scope;
  EXPECT_EQ(scope.Unique("Name"), "Name");
  EXPECT_EQ(scope.Unique("Name"), "Name1");
  EXPECT_EQ(scope.Unique("Name"), "Name2");

  NameScope suffixed;
  EXPECT_EQ(suffixed.Unique("Name", "Data"), "Name");
  EXPECT_EQ(suffixed.Unique("Name", "Data"), "NameData");
  EXPECT_EQ(suffixed.Unique("Name", "Data"), "NameData1");
  // Without a suffix, the base is "Name", so numbering continues from Name1.
  EXPECT_EQ(suffixed.Unique("Name"), "Name1");

  EXPECT_EQ(suffixed.Name("Other"), "Other");
  // "NameData" has been handed out, so Name appends "2".
  EXPECT_EQ(suffixed.Name("NameData"), "NameData2");
  EXPECT_EQ(suffixed.Unique("Other"), "Other");  // Name recorded nothing
}

TEST(NameScopeTest, HashedUniqueGivesOneNamePerKey) {
  NameScope scope;
  FakeType user{"user"}, order{"order"};
  EXPECT_EQ(scope.HashedUnique(user, "Payload"), "Payload");
  EXPECT_EQ(scope.HashedUnique(order, "Payload"), "Payload1");
  EXPECT_EQ(scope.HashedUnique(user, "Anything"), "Payload");
  // The string overload uses "order" directly, which is the same key that `order` hashed to.
  EXPECT_EQ(scope.HashedUnique("order", "Else"), "Payload1");
  // "Payload" is taken, but "PayloadBody" is free.
  EXPECT_EQ(scope.HashedUnique(FakeHasher(), "Payload", "Body"), "PayloadBody");
  const Hasher& by_interface = FakeHasher();
  // The Hasher reference satisfies Hashable, and the virtual Hash again gives "h".
  EXPECT_EQ(scope.HashedUnique(by_interface, "X"), "PayloadBody");
}

}  // namespace
}  // namespace vantor::codegen
