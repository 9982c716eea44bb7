/*
 * Checks MemoryReader's path folding, folder detection and listing, including refusal of an
 * unknown folder. Also checks that DiskReader answers a missing path with nothing or false,
 * throwing only when asked to list it.
 */
#include "dsl/engine/file_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"

namespace vantor::dsl {
namespace {

using ::testing::ElementsAre;

// Folder names get a trailing "/", so expectations show the kind of each entry as well as its
// name.
std::vector<std::string> EntryNames(const std::vector<FileReader::Entry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name + (e.is_folder ? "/" : ""));
  return names;
}

TEST(MemoryReaderTest, FoldersAreThePathsOfItsFiles) {
  MemoryReader m;
  m.Add("d/b.yaml", "B");
  m.Add("d//a/./x.yaml", "X");  // the same folding as a file system's
  m.Add("d/a/y.yaml", "Y");
  m.Add("dd/z.yaml", "Z");  // a sibling whose name starts like "d"
  EXPECT_EQ(m.Read("d/a/x.yaml"), "X");
  EXPECT_EQ(m.Read("d/missing.yaml"), std::nullopt);
  EXPECT_TRUE(m.IsFile("d/b.yaml"));
  EXPECT_FALSE(m.IsFile("d/a"));
  EXPECT_TRUE(m.IsFolder("d/a"));
  EXPECT_FALSE(m.IsFolder("d/b.yaml"));
  // "a" is listed once, although it holds x.yaml and y.yaml.
  EXPECT_THAT(EntryNames(m.List("d")), ElementsAre("a/", "b.yaml"));
  // The trailing slash folds away, so the listing is the same.
  EXPECT_THAT(EntryNames(m.List("d/")), ElementsAre("a/", "b.yaml"));
  EXPECT_THROW(m.List("nowhere"), Error);
}

TEST(DiskReaderTest, AnswersForMissingPathsWithoutThrowing) {
  const FileReader& disk = DiskFiles();
  EXPECT_EQ(disk.Read("/nonexistent/vantor/file.yaml"), std::nullopt);
  EXPECT_FALSE(disk.IsFile("/nonexistent/vantor"));
  EXPECT_FALSE(disk.IsFolder("/nonexistent/vantor"));
  EXPECT_THROW(disk.List("/nonexistent/vantor"), Error);
}

}  // namespace
}  // namespace vantor::dsl
