#pragma once
// A parsed YAML document as one compact table: every node is a row, the children of all
// collections share one list, and all scalar text one buffer, so a file costs a handful of
// allocations instead of several per node. It is built from the YAML parser's events, the same
// events its own node graph is built from, so what a file reads as and every error the parser
// raises (message, line and column) are unchanged. An alias is the row of the node it names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::dsl::parser {

class YamlTree {
 public:
  using Id = uint32_t;
  static constexpr Id kNone = UINT32_MAX;  // no node: a key that is missing

  enum class Kind : uint8_t { kNull, kScalar, kList, kMap };

  Id root() const { return root_; }
  Kind kind(Id id) const { return nodes_[id].kind; }
  bool IsScalar(Id id) const { return id != kNone && nodes_[id].kind == Kind::kScalar; }
  bool IsList(Id id) const { return id != kNone && nodes_[id].kind == Kind::kList; }
  bool IsMap(Id id) const { return id != kNone && nodes_[id].kind == Kind::kMap; }
  // Neither missing nor null.
  bool Present(Id id) const { return id != kNone && nodes_[id].kind != Kind::kNull; }

  // A scalar's text ("" for other nodes).
  std::string_view Scalar(Id id) const {
    const Node& n = nodes_[id];
    return n.kind == Kind::kScalar ? std::string_view(text_).substr(n.first, n.count)
                                   : std::string_view();
  }
  // The node's tag as the parser gives it: "?" for a plain scalar, "!" for a quoted one.
  const std::string& Tag(Id id) const { return tags_[nodes_[id].tag]; }
  // Where the node starts, counted from 0; negative when unknown.
  int Line(Id id) const { return nodes_[id].line; }
  int Column(Id id) const { return nodes_[id].column; }

  // A list's elements, or a map's keys and values alternating (two per entry).
  size_t Count(Id id) const {
    const Node& n = nodes_[id];
    return n.kind == Kind::kList || n.kind == Kind::kMap ? n.count : 0;
  }
  const Id* Children(Id id) const { return links_.data() + nodes_[id].first; }
  // Entries of a map (pairs of children).
  size_t Entries(Id id) const { return IsMap(id) ? Count(id) / 2 : 0; }
  Id Key(Id map, size_t i) const { return Children(map)[2 * i]; }
  Id Value(Id map, size_t i) const { return Children(map)[2 * i + 1]; }

  // The first alias that makes the file endless (it stands inside the collection it names) or
  // too large, as the parser met them: "" when none, else what is wrong, with its line and column.
  const std::string& AliasProblem() const { return alias_problem_; }
  int AliasProblemLine() const { return alias_problem_line_; }
  int AliasProblemColumn() const { return alias_problem_column_; }

  // Parses the first document of `text` (an empty one reads as null). Throws YAML::Exception as
  // the parser does. `max_aliased` bounds the nodes the aliases may stand for, each counted as
  // the node it names with everything inside it.
  static YamlTree Parse(const std::string& text, size_t max_aliased);

 private:
  friend class YamlTreeBuilder;
  struct Node {
    Kind kind;
    uint32_t tag;
    int line;
    int column;
    uint32_t first;  // scalar: offset in text_; collection: offset in links_
    uint32_t count;  // scalar: length; collection: children
  };

  std::vector<Node> nodes_;
  std::vector<Id> links_;
  std::string text_;
  std::vector<std::string> tags_;
  Id root_ = kNone;
  std::string alias_problem_;
  int alias_problem_line_ = 0;
  int alias_problem_column_ = 0;
};

}  // namespace vantor::dsl::parser
