#include "dsl/parser/parse_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/error.h"

namespace vantor::dsl::parser {
namespace {

// A node written out with its position and tag, nested collections indented.
void Dump(const YamlTree& tree, YamlTree::Id id, int depth, std::string& out) {
  out += std::string(2 * depth, ' ') + std::to_string(tree.Line(id)) + ":" +
         std::to_string(tree.Column(id)) + " " + tree.Tag(id) + " ";
  switch (tree.kind(id)) {
    case YamlTree::Kind::kNull:
      out += "null\n";
      return;
    case YamlTree::Kind::kScalar:
      out += std::string(tree.Scalar(id)) + "\n";
      return;
    case YamlTree::Kind::kList:
    case YamlTree::Kind::kMap:
      out += tree.IsMap(id) ? "map\n" : "list\n";
      for (size_t i = 0; i < tree.Count(id); ++i) Dump(tree, tree.Children(id)[i], depth + 1, out);
      return;
  }
}

// What reading a file gives, in a form to compare: the document written out again, or the
// error's message and position, or that the file is not there.
std::string Outcome(const std::function<std::optional<DescriptionFile>()>& parse) {
  try {
    std::optional<DescriptionFile> file = parse();
    if (!file) return "absent";
    std::string out = file->path + "\n";
    Dump(*file->tree, file->tree->root(), 0, out);
    return out;
  } catch (const Error& e) {
    std::string where;
    if (e.where()) {
      where = e.where()->file + ":" + std::to_string(e.where()->line) + ":" +
              std::to_string(e.where()->column);
    }
    return "error " + where + " " + e.what();
  }
}

// A folder of files of every outcome: good ones, each kind of refused file, and listed paths
// with no file behind them.
struct Folder {
  MemoryReader files;
  std::vector<std::string> paths;

  Folder() {
    const std::string broken[] = {
        "metadata: [unclosed\n",                       // not YAML
        std::string("metadata:\n  name: a\0b\n", 22),  // a NUL byte
        "metadata:\n  name: \xff\n",                   // not UTF-8
        "metadata:\n  name: a\n  Name: b\n",           // a key twice
    };
    for (int i = 0; i < 120; ++i) {
      const std::string path = "d/schemas/s" + std::to_string(i) + ".yaml";
      if (i % 10 == 3) {
        files.Add(path, broken[(i / 10) % 4]);
      } else if (i % 10 != 7) {
        files.Add(path, "metadata:\n  name: s" + std::to_string(i) + "\n  attributes:\n" +
                            "    - name: id\n      type:\n        primitive: int64\n");
      }
      paths.push_back(path);
    }
    paths.push_back("d/schemas/notes.txt");  // a format that is not read
  }
};

TEST(ParseAheadTest, EveryFileReadsAsItWouldWithoutHelpers) {
  Folder folder;
  std::vector<std::string> expected;
  for (const std::string& path : folder.paths) {
    expected.push_back(Outcome([&] { return ParseDescriptionPath(folder.files, path); }));
  }
  // In order (the reader catching up with the helpers), reversed (the helpers far ahead) and
  // shuffled, with one helper and with several.
  std::vector<size_t> in_order(folder.paths.size());
  for (size_t i = 0; i < in_order.size(); ++i) in_order[i] = i;
  std::vector<size_t> reversed(in_order.rbegin(), in_order.rend());
  std::vector<size_t> shuffled = in_order;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (size_t helpers : {1, 3}) {
    for (const auto* order : {&in_order, &reversed, &shuffled}) {
      ParseAhead ahead(folder.files, folder.paths, helpers);
      for (size_t i : *order) {
        bool taken = false;
        const std::string got = Outcome([&] {
          std::optional<DescriptionFile> file;
          taken = ahead.Take(folder.paths[i], file);
          return file;
        });
        EXPECT_EQ(got, expected[i]) << folder.paths[i] << " with " << helpers << " helpers";
        EXPECT_TRUE(taken || got.rfind("error", 0) == 0) << folder.paths[i];
      }
    }
  }
}

TEST(ParseAheadTest, APathIsTakenOnceAndOnlyIfListed) {
  Folder folder;
  ParseAhead ahead(folder.files, folder.paths, 1);
  std::optional<DescriptionFile> file;
  EXPECT_TRUE(ahead.Take("d/schemas/s0.yaml", file));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->path, "d/schemas/s0.yaml");
  EXPECT_FALSE(ahead.Take("d/schemas/s0.yaml", file));
  EXPECT_FALSE(ahead.Take("d/schemas/unlisted.yaml", file));
}

TEST(ParseAheadTest, StopsWithFilesNotTaken) {
  Folder folder;
  for (size_t helpers : {1, 4}) {
    ParseAhead ahead(folder.files, folder.paths, helpers);
    std::optional<DescriptionFile> file;
    EXPECT_TRUE(ahead.Take(folder.paths[0], file));
  }  // the destructor joins helpers that may be mid-file
}

}  // namespace
}  // namespace vantor::dsl::parser
