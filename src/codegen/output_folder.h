#pragma once
// The folder one run writes into, and the only way files get there.
//
// Opening it takes an exclusive advisory lock (flock) on the folder itself, held until the object
// dies: runs on one folder follow each other, so no run reads a file another is replacing, and
// "written only when absent" holds. Files are staged in memory and written together by Commit,
// so a run that fails while building its files writes nothing, and a run that ends without a
// successful Commit removes the folders it created.
//
// Paths are checked on the real file system: an existing component that is a symlink may be
// followed only when it leads to a place inside the folder. Files are then read and written
// relative to the locked folder's descriptor, one component at a time and never through a
// symlink, so a folder swapped for a symlink while the run goes on is refused, not followed.
//
// A file is written under a temporary name in the folder itself (".vantor-" and six letters or
// digits) and renamed into place; temporary files a killed run left there are removed by the next
// run once it holds the lock.
#include <sys/types.h>

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor::codegen {

class OutputFolder {
 public:
  // Creates the folder when missing and waits for its lock.
  explicit OutputFolder(const std::string& dir);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // The folder's absolute path as given (not resolved), which printed paths start with.
  const std::string& path() const { return shown_; }

  struct Target {
    std::string shown;  // the path printed: the folder's path and the relative path
    std::string real;   // where it is read and written, symlinks inside the folder followed
    std::string inner;  // `real` relative to the folder: the components walked from its descriptor
    bool exists = false;
  };
  // Where `relative` ("/"-separated) lands. Error naming the path for an absolute path, a path
  // that leaves the folder, control characters (a newline would make the printed list
  // ambiguous), a symlink that leads outside the folder or nowhere, a component that is a file
  // where a folder is needed, or a folder where the file should be.
  Target Resolve(const std::string& relative) const;

  // The file's text as this run sees it: staged earlier in this run, or on disk; none when it
  // does not exist. Without `staged`, the text on disk before this run.
  std::optional<std::string> Current(const Target& target, bool staged = true) const;

  // Stages the whole new text of a file; `notice` is printed when it is written. A file that
  // exists must be one the user may write: read-only files are refused, naming them. With
  // `skip_if_present`, a file that appears before Commit (written by another program) is left
  // to it. A new file gets `create_mode` less the umask; an edited one keeps its mode. A file
  // not `listed` (the run's own records) is written like any other but not among Commit's paths.
  void Stage(const Target& target, std::string content, std::string notice, bool skip_if_present,
             mode_t create_mode = 0666, bool listed = true);

  // Writes every staged file (a new file is created only if it is still absent; an existing one
  // is replaced atomically keeping its mode and owner) and returns their printed paths, sorted.
  // When a write fails, the files and folders this commit created are removed and the files it
  // replaced get their old text back before the error is thrown.
  std::vector<std::string> Commit(std::ostream& notices);

 private:
  struct Staged {
    Target target;
    std::string content;
    std::string notice;
    bool skip_if_present = false;
    bool listed = true;
    std::optional<std::string> old;  // the text on disk when staged
    mode_t mode = 0666;              // the edited file's mode, or the mode a new file asks for
    uid_t uid = 0;
    gid_t gid = 0;
  };

  // The folder of `inner`'s parent as a descriptor, walked from fd_ without following symlinks;
  // with `made`, missing folders are created and recorded there (parent descriptor and name).
  int OpenParent(const std::string& inner, const std::string& shown,
                 std::vector<std::pair<int, std::string>>* made) const;
  void RemoveStaleTemporaries() const;

  std::string shown_;
  std::string real_;
  int fd_ = -1;
  std::vector<std::string> created_;  // folders the constructor made, outermost first
  bool committed_ = false;
  std::vector<Staged> staged_;
  std::map<std::string, size_t> by_real_;  // staged files by real path
  // Texts read from disk by Current, so staging an edit does not read the file again.
  mutable std::map<std::string, std::string> read_;
};

}  // namespace vantor::codegen
