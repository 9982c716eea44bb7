#include "dsl/parser/yaml_tree.h"

#include <yaml-cpp/anchor.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <sstream>
#include <unordered_map>
#include <utility>

namespace vantor::dsl::parser {

// Builds the table from the parser's events, and follows the aliases as it goes: each anchored
// node's size is kept when it ends, so an alias costs one addition, never a walk.
class YamlTreeBuilder : public YAML::EventHandler {
 public:
  YamlTreeBuilder(YamlTree& tree, size_t max_aliased) : tree_(tree), max_aliased_(max_aliased) {
    tree_.tags_ = {"?", "!"};
  }

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnAnchor(const YAML::Mark&, const std::string& name) override { anchor_name_ = name; }

  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    const YamlTree::Id id = NewNode(YamlTree::Kind::kNull, mark, 0);
    Leaf(anchor, id);
  }
  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    const YamlTree::Id id = NewNode(YamlTree::Kind::kScalar, mark, TagOf(tag));
    YamlTree::Node& node = tree_.nodes_[id];
    node.first = static_cast<uint32_t>(tree_.text_.size());
    node.count = static_cast<uint32_t>(value.size());
    tree_.text_ += value;
    Leaf(anchor, id);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    Open(YamlTree::Kind::kList, mark, tag, anchor);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    Open(YamlTree::Kind::kMap, mark, tag, anchor);
  }
  void OnMapEnd() override { Close(); }

  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    const Anchored& named = anchors_.at(anchor);
    Attach(named.node);
    if (!tree_.alias_problem_.empty()) return;  // the file is refused already
    const std::string alias = "the alias \"*" + named.name + "\"";
    if (named.open) return Refuse(mark, alias + " stands inside the collection it names");
    aliased_ += named.nodes;
    if (aliased_ > max_aliased_) {
      return Refuse(mark, "with " + alias + ", the aliases of the file stand for more than " +
                              std::to_string(max_aliased_) + " nodes");
    }
    Count(named.nodes);
  }

 private:
  struct Anchored {
    std::string name;
    YamlTree::Id node = YamlTree::kNone;
    bool open = true;  // the collection is still being read
    size_t nodes = 0;  // itself and everything inside it
  };
  struct Collection {
    YamlTree::Id node;
    YAML::anchor_t anchor;
    size_t first_child;  // in pending_
    size_t nodes;        // itself and everything inside it so far
  };

  uint32_t TagOf(const std::string& tag) {
    if (tag == "?") return 0;
    if (tag == "!") return 1;
    auto [it, added] = other_tags_.try_emplace(tag, static_cast<uint32_t>(tree_.tags_.size()));
    if (added) tree_.tags_.push_back(tag);
    return it->second;
  }

  YamlTree::Id NewNode(YamlTree::Kind kind, const YAML::Mark& mark, uint32_t tag) {
    const auto id = static_cast<YamlTree::Id>(tree_.nodes_.size());
    tree_.nodes_.push_back({kind, tag, mark.line, mark.column, 0, 0});
    Attach(id);
    return id;
  }

  // Makes `id` the next child of the collection being read, or the document.
  void Attach(YamlTree::Id id) {
    if (open_.empty()) {
      if (tree_.root_ == YamlTree::kNone) tree_.root_ = id;
    } else {
      pending_.push_back(id);
    }
  }

  void Name(YAML::anchor_t anchor, YamlTree::Id id, bool open, size_t nodes) {
    if (anchor == YAML::NullAnchor) return;
    if (anchors_.size() <= anchor) anchors_.resize(anchor + 1);
    anchors_[anchor] = {anchor_name_, id, open, nodes};
  }
  void Leaf(YAML::anchor_t anchor, YamlTree::Id id) {
    Name(anchor, id, false, 1);
    Count(1);
  }
  void Open(YamlTree::Kind kind, const YAML::Mark& mark, const std::string& tag,
            YAML::anchor_t anchor) {
    const YamlTree::Id id = NewNode(kind, mark, TagOf(tag));
    Name(anchor, id, true, 0);
    open_.push_back({id, anchor, pending_.size(), 1});
  }
  void Close() {
    const Collection done = open_.back();
    open_.pop_back();
    YamlTree::Node& node = tree_.nodes_[done.node];
    node.first = static_cast<uint32_t>(tree_.links_.size());
    size_t children = pending_.size() - done.first_child;
    // A map's children come in pairs, key then value; the parser never ends one between them.
    if (node.kind == YamlTree::Kind::kMap) children -= children % 2;
    node.count = static_cast<uint32_t>(children);
    tree_.links_.insert(tree_.links_.end(), pending_.begin() + done.first_child,
                        pending_.begin() + done.first_child + children);
    pending_.resize(done.first_child);
    if (done.anchor != YAML::NullAnchor) {
      anchors_[done.anchor].open = false;
      anchors_[done.anchor].nodes = done.nodes;
    }
    Count(done.nodes);
  }
  void Count(size_t nodes) {
    if (!open_.empty()) open_.back().nodes += nodes;
  }
  void Refuse(const YAML::Mark& mark, std::string what) {
    tree_.alias_problem_ = std::move(what);
    tree_.alias_problem_line_ = mark.line;
    tree_.alias_problem_column_ = mark.column;
  }

  YamlTree& tree_;
  const size_t max_aliased_;
  std::string anchor_name_;            // of the node about to come
  std::vector<Anchored> anchors_;      // by the parser's anchor number
  std::vector<Collection> open_;       // collections being read
  std::vector<YamlTree::Id> pending_;  // children of the open collections, innermost last
  size_t aliased_ = 0;                 // nodes the aliases stand for
  std::unordered_map<std::string, uint32_t> other_tags_;  // tags but "?" and "!", by number
};

YamlTree YamlTree::Parse(const std::string& text, size_t max_aliased) {
  YamlTree tree;
  tree.nodes_.reserve(text.size() / 16 + 4);
  tree.links_.reserve(text.size() / 16 + 4);
  tree.text_.reserve(text.size() / 2);
  std::istringstream in(text);
  YAML::Parser parser(in);
  YamlTreeBuilder builder(tree, max_aliased);
  parser.HandleNextDocument(builder);
  if (tree.root_ == kNone) {  // no document: null, as an empty file reads
    tree.nodes_.push_back({Kind::kNull, 0, -1, -1, 0, 0});
    tree.root_ = static_cast<Id>(tree.nodes_.size() - 1);
  }
  tree.nodes_.shrink_to_fit();
  tree.links_.shrink_to_fit();
  tree.text_.shrink_to_fit();
  return tree;
}

}  // namespace vantor::dsl::parser
