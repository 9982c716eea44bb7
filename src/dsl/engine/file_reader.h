#pragma once
// How a run sees files: the description folder it reads and the output folder generators look
// at. The disk is the default; tests, fuzz targets and the REST service can give files from
// memory instead.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor::dsl {

class FileReader {
 public:
  struct Entry {
    std::string name;
    bool is_folder;
    bool is_file;  // a regular file (or a link to one)
  };

  virtual ~FileReader() = default;
  // The whole text of the regular file at `path`, or nothing when there is none. When it exists
  // but cannot be read: Error whose message is the reason alone, for the caller to name the file.
  virtual std::optional<std::string> Read(const std::string& path) const = 0;
  virtual bool IsFile(const std::string& path) const = 0;
  virtual bool IsFolder(const std::string& path) const = 0;
  // The folder's entries in ascending name order. Error naming the folder when it cannot be
  // listed.
  virtual std::vector<Entry> List(const std::string& folder) const = 0;
};

// Reads the real file system; it holds no state, so one instance serves every run.
class DiskReader final : public FileReader {
 public:
  std::optional<std::string> Read(const std::string& path) const override;
  bool IsFile(const std::string& path) const override;
  bool IsFolder(const std::string& path) const override;
  std::vector<Entry> List(const std::string& folder) const override;
};

// The process's one disk reader.
const FileReader& DiskFiles();

// Files held in memory by path; folders are the paths' parents. Paths are compared as written
// after "//" and "/./" are folded, so "a//b" and "a/b" name one file.
class MemoryReader final : public FileReader {
 public:
  void Add(const std::string& path, std::string text);

  std::optional<std::string> Read(const std::string& path) const override;
  bool IsFile(const std::string& path) const override;
  bool IsFolder(const std::string& path) const override;
  std::vector<Entry> List(const std::string& folder) const override;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace vantor::dsl
