/*
 * Checks YamlTree::Parse against yaml-cpp's own YAML::Load. ExpectSame walks the table and the
 * parser's node graph in step and compares the kind, text, tag, line and column of every node,
 * keys included. The other tests check that an alias shares its anchor's row, that the first alias
 * that is endless or over the limit is reported with its mark, and that malformed input throws the
 * parser's own message and position.
 */
#include "dsl/parser/yaml_tree.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>

namespace vantor::dsl::parser {
namespace {

// The table must read every document exactly as the parser's own node graph does: same kinds,
// texts, tags, positions, order, and one node for an anchor and its aliases.
void ExpectSame(const YamlTree& tree, YamlTree::Id id, const YAML::Node& node,
                const std::string& where) {
  SCOPED_TRACE(where);
  // A kNone child means the table holds fewer children than the graph; stopping here keeps the
  // later calls from indexing the rows with kNone.
  ASSERT_NE(id, YamlTree::kNone);
  const YAML::Mark mark = node.Mark();
  EXPECT_EQ(tree.Line(id), mark.line);
  EXPECT_EQ(tree.Column(id), mark.column);
  switch (node.Type()) {
    case YAML::NodeType::Null:
    // An empty value such as "d:" reads as Null in the graph; Undefined is compared as null too.
    case YAML::NodeType::Undefined:
      EXPECT_EQ(tree.kind(id), YamlTree::Kind::kNull);
      return;
    case YAML::NodeType::Scalar:
      ASSERT_EQ(tree.kind(id), YamlTree::Kind::kScalar);
      EXPECT_EQ(tree.Scalar(id), node.Scalar());
      EXPECT_EQ(tree.Tag(id), node.Tag());
      return;
    case YAML::NodeType::Sequence: {
      ASSERT_EQ(tree.kind(id), YamlTree::Kind::kList);
      // ASSERT rather than EXPECT, so the loop below never reads Children past this node's count
      // when the two disagree.
      ASSERT_EQ(tree.Count(id), node.size());
      size_t i = 0;
      for (const YAML::Node& item : node) {
        ExpectSame(tree, tree.Children(id)[i], item, where + "[" + std::to_string(i) + "]");
        ++i;
      }
      return;
    }
    case YAML::NodeType::Map: {
      ASSERT_EQ(tree.kind(id), YamlTree::Kind::kMap);
      // Entries is half of Count, so a map with three entries must hold six children, key then
      // value.
      ASSERT_EQ(tree.Entries(id), node.size());
      size_t i = 0;
      for (const auto& entry : node) {
        const std::string at = where + "{" + std::to_string(i) + "}";
        // Keys are checked as full nodes, so a complex key such as "[complex, key]" is compared
        // element by element.
        ExpectSame(tree, tree.Key(id, i), entry.first, at + "key");
        ExpectSame(tree, tree.Value(id, i), entry.second, at);
        ++i;
      }
      return;
    }
  }
}

TEST(YamlTreeTest, ReadsDocumentsAsTheParsersNodeGraph) {
  const char* docs[] = {
      "",
      "# only a comment\n",
      "plain",
      "a: 1\nb: 'two'\nc: \"three\\n\"\nd:\ne: ~\nf: null\ng: [x, {y: z}, []]\n",
      "metadata:\n  name: user\n  attributes:\n    - name: id\n      type:\n        primitive: "
      "int64\n    - ref: createdAt\n",
      "text: |\n  line one\n  line two\nfolded: >-\n  a\n  b\n",
      "? [complex, key]\n: value\n? plain\n",
      "tagged: !!str 12\nlocal: !mine x\nnull_tag: !!null ''\nmap: !!map {a: b}\n",
      "---\nfirst: 1\n---\nsecond: 2\n",
      "- &a {k: v}\n- *a\n- &s scalar\n- *s\n",
      "{a: [1, 2, [3, [4]]], 'b': {\"c\": d}}",
      "key:    spaced   \n  # indented comment\nother:\n\n\n  - late\n",
  };
  for (const char* doc : docs) {
    // 10000 is far above what these aliases stand for, so no document is refused. "" and the
    // comment-only text check the null root made when no document is read, and "---" checks that
    // only the first document is taken.
    const YamlTree tree = YamlTree::Parse(doc, 10000);
    ExpectSame(tree, tree.root(), YAML::Load(doc), std::string("document ") + doc);
    EXPECT_TRUE(tree.AliasProblem().empty()) << doc;
  }
}

TEST(YamlTreeTest, AnAliasIsTheNodeItNames) {
  const YamlTree tree = YamlTree::Parse("- &a {k: v}\n- *a\n", 10000);
  ASSERT_EQ(tree.Count(tree.root()), 2u);
  EXPECT_EQ(tree.Children(tree.root())[0], tree.Children(tree.root())[1]);
}

TEST(YamlTreeTest, AliasesThatMakeTheFileEndlessOrHugeAreNamedAtTheFirst) {
  struct Case {
    const char* doc;
    const char* problem;
    int line;
    int column;
  } cases[] = {
      {"a: &m\n  b: *m\n", "the alias \"*m\" stands inside the collection it names", 1, 5},
      {"a: &x [1, 2, 3]\nb: [*x, *x, *x]\n",
       "with the alias \"*x\", the aliases of the file stand for more than 10 nodes", 1, 12},
      {"a: &x [1]\nb: *x\n", "", 0, 0},
  };
  for (const Case& c : cases) {
    const YamlTree tree = YamlTree::Parse(c.doc, 10);
    EXPECT_EQ(tree.AliasProblem(), c.problem) << c.doc;
    // The line and column are checked only when a problem is expected.
    if (*c.problem != '\0') {
      EXPECT_EQ(tree.AliasProblemLine(), c.line) << c.doc;
      EXPECT_EQ(tree.AliasProblemColumn(), c.column) << c.doc;
    }
  }
}

TEST(YamlTreeTest, SyntaxErrorsAreTheParsers) {
  // Each document is malformed in a different way, one of them an alias to an anchor that is never
  // defined.
  for (const char* doc : {"a: [1, 2\n", "a: b: c\n", "- *nowhere\n", "a:\n  - b\n c: d\n"}) {
    std::string ours, theirs;
    try {
      YamlTree::Parse(doc, 10);
    } catch (const YAML::Exception& e) {
      ours = std::to_string(e.mark.line) + ":" + std::to_string(e.mark.column) + " " + e.msg;
    }
    try {
      YAML::Load(doc);
    } catch (const YAML::Exception& e) {
      theirs = std::to_string(e.mark.line) + ":" + std::to_string(e.mark.column) + " " + e.msg;
    }
    // If a document parsed, both strings would stay empty and be equal, so this check requires
    // that Parse threw.
    EXPECT_FALSE(ours.empty()) << doc;
    EXPECT_EQ(ours, theirs) << doc;
  }
}

}  // namespace
}  // namespace vantor::dsl::parser
