#pragma once
// A value inside a description file, with the file and key path it came from, so that a value of
// the wrong shape is reported as `description file "F": "metadata.attributes[2].name" must be
// text, not a map`. Keys outside lists match without regard to ASCII case; keys inside list
// elements (and maps nested in them) match exactly. A YAML null reads as an absent value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "dsl/parser/yaml_tree.h"

namespace vantor::dsl::parser {

class DocNode {
 public:
  // file and tree must outlive the node (files live in the reader's cache).
  DocNode(const std::string* file, const YamlTree* tree, YamlTree::Id node, std::string path,
          bool fold_case)
      : file_(file), tree_(tree), node_(node), path_(std::move(path)), fold_case_(fold_case) {
    Place(node_);
  }

  const std::string& file() const { return *file_; }
  const std::string& path() const { return path_; }
  bool Present() const { return tree_->Present(node_); }
  bool IsMap() const { return tree_->IsMap(node_); }

  // The value under key (the first matching key); absent when missing. Error unless this node is
  // absent or a map.
  DocNode Get(const std::string& key) const;
  // The map's entries in document order; error unless absent (no entries) or a map.
  std::vector<std::pair<std::string, DocNode>> Entries() const;
  // The list's elements; error unless absent (no elements) or a list.
  std::vector<DocNode> List() const;

  // Text written as text; error for numbers, booleans, lists and maps, and for text holding a
  // control character other than tab and line breaks (an escape such as "\0" or "\e" writes
  // one): no generated file could carry it as it is.
  std::optional<std::string> Text() const;
  // Any scalar as text: integers in decimal, other numbers in shortest form, true and false as
  // "1" and "0"; error for lists and maps, for a number that does not fit in 64 bits and for text
  // as Text() refuses it.
  std::optional<std::string> ScalarText() const;
  // Error unless `name`, read at this node, is free of control characters, tab and line breaks
  // included: names become identifiers, file names and keys of generated files.
  void RequireName(const std::string& name) const;
  // true or false; error for anything else.
  std::optional<bool> Bool() const;

  // Error unless this node is a map.
  void RequireMap() const;
  // Calls keep(key) for each text key of a map, in order, until it returns false; returns
  // whether it never did. Nothing for any other node.
  template <typename Keep>
  bool EachKey(Keep&& keep) const {
    if (!IsMap()) return true;
    for (size_t i = 0, n = tree_->Entries(node_); i < n; ++i) {
      const YamlTree::Id key = tree_->Key(node_, i);
      if (tree_->IsScalar(key) && !keep(tree_->Scalar(key))) return false;
    }
    return true;
  }
  // Whether a key as written matches key under this node's case rule.
  bool KeyIs(std::string_view written, std::string_view key) const;

  // An error message naming the file and this node's key path.
  std::string Problem(const std::string& what) const;
  // Problem(what) as an error placed at this node.
  Error Failure(const std::string& what) const { return Error(Problem(what), Where()); }

  // Where the node is written: its key when it has one (a missing key: the map that lacks it),
  // else the value itself.
  Position Where() const { return {*file_, line_, column_}; }

 private:
  // The node `node` under `step`, placed at `at` (its key, or itself) when that has a position.
  DocNode Child(YamlTree::Id node, std::string_view step, bool fold_case, YamlTree::Id at) const;
  void Place(YamlTree::Id at);
  std::string_view Scalar() const { return tree_->Scalar(node_); }
  [[noreturn]] void Wrong(const std::string& expected) const;
  void RefuseControls(const std::string& text, bool layout_too) const;

  const std::string* file_;
  const YamlTree* tree_;
  YamlTree::Id node_;
  std::string path_;
  bool fold_case_;
  size_t line_ = 1;
  size_t column_ = 1;
};

// Whether `text` holds a control character; tab and line breaks count only with `layout_too`.
bool HoldsControlCharacter(const std::string& text, bool layout_too);

// Where a problem inside the node that has no position of its own is reported.
inline Position PositionOf(const DocNode& node) { return node.Where(); }

}  // namespace vantor::dsl::parser
